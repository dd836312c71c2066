/*
 * Builds an alert from its texts and actions and renders it as a modal node with one button per
 * action. A tap travels from the button's closure to the controller, which dismisses itself and
 * then calls the action's handler.
 */
#include "platform/uikit/UIAlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Stack.h"
#include "platform/ui/Text.h"
#include "platform/uikit/ModalPresentation.h"

namespace platform::uikit {

namespace {

ui::ButtonRole buttonRole(UIAlertAction::Style style) {
    switch (style) {
    case UIAlertAction::Style::Cancel:
        return ui::ButtonRole::Cancel;
    case UIAlertAction::Style::Destructive:
        return ui::ButtonRole::Destructive;
    // Leaves the switch for the shared return below, so a default button carries no special role.
    case UIAlertAction::Style::Default:
        break;
    }
    return ui::ButtonRole::None;
}

} // namespace

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(
    std::optional<std::string> title, std::optional<std::string> message, Style preferredStyle) {
    auto alert = std::make_shared<UIAlertController>();
    alert->title_ = std::move(title);
    alert->message_ = std::move(message);
    alert->preferredStyle_ = preferredStyle;
    return alert;
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action) {
    // Goes through the observable property instead of a plain vector, so that whatever read the
    // list can learn of the new button.
    actions_.modify([&action](auto& list) { list.push_back(action); });
}

ui::Node UIAlertController::presentationNode() {
    std::vector<ui::Node> texts;
    if (title_) {
        texts.push_back(ui::Text(ui::TextContent(*title_)).font(ui::Font{"headline"}));
    }
    if (message_) {
        texts.push_back(ui::Text(ui::TextContent(*message_)).font(ui::Font{"footnote"}));
    }
    std::vector<ui::Node> buttons;
    // The closures hold the alert weakly, so that a rendered button does not keep it alive; a tap
    // that comes after the alert is gone does nothing. The action is captured strongly and stays
    // valid with its button.
    auto weak = weakSelf<UIAlertController>();
    for (const auto& action : actions()) {
        auto title = ui::TextContent(action->title().value_or(""));
        buttons.push_back(ui::Button(
            title,
            [weak, action] {
                if (auto alert = weak.lock()) {
                    alert->tapped(action);
                }
            },
            buttonRole(action->style())));
    }
    // Text absent from the alert adds no line to the stack, but the accessible name still needs a
    // string, so a missing title becomes an empty one.
    return ModalPresentation::alert(
        title_.value_or(""), preferredStyle_ == Style::Alert ? "alert" : "actionSheet",
        ui::VStack{ui::VStack(std::move(texts)), ui::HStack(std::move(buttons))});
}

void UIAlertController::tapped(const std::shared_ptr<UIAlertAction>& action) {
    // Dismissal may release the last other reference to this alert; this one keeps the object
    // alive until the handler has returned.
    auto keepAlive = self<UIAlertController>();
    dismissViewControllerAnimated(true, nullptr);
    if (action->handler()) {
        action->handler()(*action);
    }
}

} // namespace platform::uikit
