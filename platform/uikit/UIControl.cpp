/*
 * Keeps target-action entries and, for an event, messages the matching targets in the order they
 * were added.
 */
#include "platform/uikit/UIControl.h"

namespace platform::uikit {

std::optional<UIControl::Event> UIControl::eventNamed(std::string_view name) {
    if (name == "touchUpInside") {
        return Event::TouchUpInside;
    }
    if (name == "editingChanged") {
        return Event::EditingChanged;
    }
    return std::nullopt;
}

void UIControl::addTarget(const std::shared_ptr<NSObject>& target, std::string action,
                          Event event) {
    // Duplicates are kept: the same target and action added twice for an event are sent twice.
    targetActions_.push_back({target, std::move(action), event});
}

void UIControl::sendActionsForControlEvents(Event event) {
    // A copy: an action may add targets, or release this control.
    auto keepAlive = self<UIControl>();
    auto targetActions = targetActions_;
    for (const auto& entry : targetActions) {
        if (entry.event != event) {
            continue;
        }
        // A target that has been released is skipped, and its entry stays in the list.
        if (auto target = entry.target.lock()) {
            target->performSelector(entry.action, *this);
        }
    }
}

} // namespace platform::uikit
