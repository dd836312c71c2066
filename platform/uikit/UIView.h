#pragma once

#include "platform/observation/Observable.h"
#include "platform/ui/Node.h"
#include "platform/uikit/UIResponder.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::uikit {

// A rectangle of the screen that draws itself and holds subviews, which it shows one below the
// other inside its layout margins. It is drawn through the UI runtime: node() is this view as a
// view of that runtime, redrawn whenever a property it shows changes.
class UIView : public UIResponder {
public:
    UIView();

    void addSubview(const std::shared_ptr<UIView>& view);
    std::vector<std::shared_ptr<UIView>> subviews() const { return subviews_.get(); }
    std::shared_ptr<UIView> superview() const { return superview_.lock(); }

    std::string accessibilityIdentifier() const { return accessibilityIdentifier_.get(); }
    void setAccessibilityIdentifier(std::string identifier);

    // The space kept free around the subviews, in points, on every edge.
    double layoutMargins() const { return layoutMargins_.get(); }
    void setLayoutMargins(double margins) { layoutMargins_.set(margins); }

    ui::Node node();

    // What this view shows, from its current properties. Subclasses draw their own control.
    virtual ui::Node content();

private:
    observation::Property<std::vector<std::shared_ptr<UIView>>> subviews_;
    std::weak_ptr<UIView> superview_;
    observation::Property<std::string> accessibilityIdentifier_;
    observation::Property<double> layoutMargins_;
};

} // namespace platform::uikit
