/*
 * Draws the title as a runtime button and passes its taps on as TouchUpInside.
 */
#include "platform/uikit/UIButton.h"

#include "platform/ui/Button.h"

namespace platform::uikit {

UIButton::UIButton() : title_(registrar_) {}

ui::Node UIButton::content() {
    // Weak, so the drawn node does not keep the button alive.
    auto weak = weakSelf<UIButton>();
    return ui::Button(ui::TextContent(title()), [weak] {
        if (auto button = weak.lock()) {
            button->sendActionsForControlEvents(Event::TouchUpInside);
        }
    });
}

} // namespace platform::uikit
