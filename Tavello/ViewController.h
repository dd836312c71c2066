#pragma once

#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIViewController.h"

#include <memory>

namespace tavello {

// The one screen: a text field for a name and a button that greets it in an alert. The field
// and the button come from the interface file, connected to the outlet `textField` and the
// action `buttonPressed:`.
class ViewController : public platform::uikit::UIViewController {
public:
    ViewController();

    void buttonPressed(platform::uikit::NSObject& sender);

private:
    std::weak_ptr<platform::uikit::UITextField> textField;
};

} // namespace tavello
