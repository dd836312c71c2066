/*
 * Builds an action in one step: the fields are private and have no setters, so an action made here
 * keeps its title, style and handler.
 */
#include "platform/uikit/UIAlertAction.h"

namespace platform::uikit {

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(std::optional<std::string> title,
                                                              Style style, Handler handler) {
    auto action = std::make_shared<UIAlertAction>();
    action->title_ = std::move(title);
    action->style_ = style;
    action->handler_ = std::move(handler);
    return action;
}

} // namespace platform::uikit
