#pragma once

#include "platform/ui/Node.h"

#include <string>

namespace platform::uikit {

// A controller presented modally, as an element over the whole window. Only the presented
// content's own controls close it: unlike a sheet it accepts no dismiss gesture.
struct ModalPresentation {
    // An alert: `title` is its accessible name; `style` is "alert" or "actionSheet".
    static ui::Node alert(std::string title, std::string style, ui::Node content);
    // Any other controller's view, covering the screen.
    static ui::Node fullScreen(ui::Node content);
};

} // namespace platform::uikit
