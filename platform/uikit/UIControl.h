#pragma once

#include "platform/uikit/UIView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::uikit {

// A view that turns the user's handling into target-action messages.
class UIControl : public UIView {
public:
    enum class Event { TouchUpInside, EditingChanged };

    // The event named as interface files name it ("touchUpInside"); none for another name.
    static std::optional<Event> eventNamed(std::string_view name);

    // Sends `action` (a selector such as "save:") to `target` whenever `event` happens. The
    // target is not retained.
    void addTarget(const std::shared_ptr<NSObject>& target, std::string action, Event event);

    // Sends the actions registered for `event`, this control being the sender.
    void sendActionsForControlEvents(Event event);

private:
    struct TargetAction {
        std::weak_ptr<NSObject> target;
        std::string action;
        Event event;
    };
    std::vector<TargetAction> targetActions_;
};

} // namespace platform::uikit
