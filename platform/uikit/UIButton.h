#pragma once

#include "platform/uikit/UIControl.h"

#include <string>

namespace platform::uikit {

// A control with a title that sends TouchUpInside when tapped.
class UIButton : public UIControl {
public:
    UIButton();

    std::string title() const { return title_.get(); }
    void setTitle(std::string title) { title_.set(std::move(title)); }

    ui::Node content() override;

private:
    observation::Property<std::string> title_;
};

} // namespace platform::uikit
