/*
 * Declares an alert as a view controller with its own presentation node. Title, message and style
 * are set by the factory and have no setters, while actions can be added later and are therefore
 * observable.
 */
#pragma once

#include "platform/uikit/UIAlertAction.h"
#include "platform/uikit/UIViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::uikit {

// A message with buttons, presented modally. Tapping a button closes the alert, then runs that
// action's handler.
class UIAlertController : public UIViewController {
public:
    enum class Style { ActionSheet, Alert };

    static std::shared_ptr<UIAlertController>
    alertControllerWithTitle(std::optional<std::string> title, std::optional<std::string> message,
                             Style preferredStyle);

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    Style preferredStyle() const { return preferredStyle_; }

    void addAction(const std::shared_ptr<UIAlertAction>& action);
    // Returns a copy of the list, so changing the result does not change the alert; addAction is
    // the way to add a button.
    std::vector<std::shared_ptr<UIAlertAction>> actions() const { return actions_.get(); }

    ui::Node presentationNode() override;

private:
    // Runs when a button is tapped: dismisses first, then calls the handler if there is one.
    void tapped(const std::shared_ptr<UIAlertAction>& action);

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    Style preferredStyle_ = Style::Alert;
    // Bound to the registrar inherited from NSObject, which exists before this member because base
    // classes are constructed first.
    observation::Property<std::vector<std::shared_ptr<UIAlertAction>>> actions_{registrar_};
};

} // namespace platform::uikit
