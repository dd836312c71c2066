#pragma once

#include "platform/uikit/UIControl.h"

#include <string>

namespace platform::uikit {

// One line of editable text. The placeholder is shown while it is empty and is its accessible
// name. Each edit by the user changes the text and sends EditingChanged.
class UITextField : public UIControl {
public:
    UITextField();

    std::string text() const { return text_.get(); }
    void setText(std::string text) { text_.set(std::move(text)); }

    std::string placeholder() const { return placeholder_.get(); }
    void setPlaceholder(std::string placeholder) { placeholder_.set(std::move(placeholder)); }

    ui::Node content() override;

private:
    void userEdited(std::string text);

    observation::Property<std::string> text_;
    observation::Property<std::string> placeholder_;
};

} // namespace platform::uikit
