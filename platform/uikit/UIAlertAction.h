/*
 * Describes an alert button as a plain value holder: it stores a title, a style and a handler but
 * never runs the handler itself. The alert controller reads these to draw the button and to
 * respond to a tap.
 */
#pragma once

#include "platform/uikit/NSObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::uikit {

// One button of an alert, with what happens after the alert has closed.
class UIAlertAction : public NSObject {
public:
    enum class Style { Default, Cancel, Destructive };
    using Handler = std::function<void(UIAlertAction&)>;

    static std::shared_ptr<UIAlertAction> actionWithTitle(std::optional<std::string> title,
                                                          Style style, Handler handler);

    const std::optional<std::string>& title() const { return title_; }
    Style style() const { return style_; }
    // May be empty, so test it before calling.
    const Handler& handler() const { return handler_; }

private:
    std::optional<std::string> title_;
    Style style_ = Style::Default;
    Handler handler_;
};

} // namespace platform::uikit
