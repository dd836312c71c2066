#pragma once

#include "platform/desktop/AXError.h"

#include <functional>
#include <string>

namespace platform::desktop {

// What accessibility needs of the keyboard where a toolkit offers no way to set text: the
// application's window brought to the input focus, and text typed into it as a user would, so
// that the application sees real key presses. Both on the main run loop's thread.
struct ApplicationKeyboard {
    std::function<AXError(int pid)> focus;
    // Selects everything in the process's focused field and types `text` over it.
    std::function<AXError(int pid, const std::string& text)> replaceFocusedText;
};

} // namespace platform::desktop
