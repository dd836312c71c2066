#include "Tavello/ViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringWithFormat.h"
#include "platform/uikit/ClassRegistry.h"
#include "platform/uikit/UIAlertController.h"

namespace tavello {

using namespace platform::uikit;

UIKIT_REGISTER_CLASS(ViewController);

namespace {

// The text for `key` in the main bundle's Localizable table; the key itself when none has it.
std::string localized(const char* key) {
    return platform::foundation::Bundle::main().localizedString(key);
}

} // namespace

ViewController::ViewController() {
    declareOutlet("textField", textField);
    declareAction("buttonPressed:", &ViewController::buttonPressed);
}

void ViewController::buttonPressed(NSObject& /*sender*/) {
    auto field = textField.lock();
    std::string text = field ? field->text() : std::string();
    // Only the empty text is "no name": spaces are what the user typed.
    std::string name = text.empty() ? localized("stranger") : text;
    // The name fills the placeholder as data; it is never read as a format.
    std::string title = platform::foundation::stringWithFormat(localized("greetings"), {name});
    auto alert = UIAlertController::alertControllerWithTitle(title, localized("whish"),
                                                             UIAlertController::Style::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(
        localized("thanks"), UIAlertAction::Style::Default, [](UIAlertAction&) {}));
    presentViewController(alert, true, nullptr);
}

} // namespace tavello
