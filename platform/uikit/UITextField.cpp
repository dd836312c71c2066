/*
 * Draws an editable field bound both ways to the text property.
 */
#include "platform/uikit/UITextField.h"

#include "platform/ui/TextField.h"

namespace platform::uikit {

UITextField::UITextField() : text_(registrar_), placeholder_(registrar_) {}

ui::Node UITextField::content() {
    auto weak = weakSelf<UITextField>();
    ui::Binding<std::string> text(
        [weak] {
            // Once the field is released, reads give an empty string and edits are dropped.
            auto field = weak.lock();
            return field ? field->text() : std::string();
        },
        [weak](std::string edited) {
            if (auto field = weak.lock()) {
                field->userEdited(std::move(edited));
            }
        });
    return ui::TextField(ui::TextContent(placeholder()), std::move(text));
}

// The text is set before the actions are sent, so a target reading text() sees the new value.
void UITextField::userEdited(std::string text) {
    setText(std::move(text));
    sendActionsForControlEvents(Event::EditingChanged);
}

} // namespace platform::uikit
