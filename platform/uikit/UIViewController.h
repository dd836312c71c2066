#pragma once

#include "platform/ui/Node.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UIView.h"

#include <functional>
#include <memory>

namespace platform::uikit {

class UIStoryboard;

// Manages one screen's view hierarchy and the screens it presents modally.
class UIViewController : public UIResponder {
public:
    UIViewController();

    // The root view, loaded on first use: loadView(), then viewDidLoad().
    std::shared_ptr<UIView> view();
    std::shared_ptr<UIView> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<UIView> view) { view_ = std::move(view); }

    // Makes the root view: the one from the interface file this controller came from, otherwise
    // an empty UIView.
    virtual void loadView();
    virtual void viewDidLoad() {}

    // The interface file this controller came from, if any.
    std::shared_ptr<UIStoryboard> storyboard() const { return storyboard_; }

    // Shows `controller` modally over this one; the screen below takes no input until it is
    // dismissed. A controller that is already presenting refuses, with a warning, as the
    // platform does.
    void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                               const std::function<void()>& completion);
    // Dismisses what this controller presents; called on a presented controller, dismisses that.
    void dismissViewControllerAnimated(bool animated, const std::function<void()>& completion);

    std::shared_ptr<UIViewController> presentedViewController() const { return presented_.get(); }
    std::shared_ptr<UIViewController> presentingViewController() const {
        return presenting_.lock();
    }

    // How the controller is drawn while it is presented modally over another.
    virtual ui::Node presentationNode();

private:
    friend class UIStoryboard;
    // Set by the interface file: builds this controller's view and connects its outlets.
    std::function<std::shared_ptr<UIView>(UIViewController&)> loadFromInterface_;
    std::shared_ptr<UIStoryboard> storyboard_;

    std::shared_ptr<UIView> view_;
    observation::Property<std::shared_ptr<UIViewController>> presented_;
    std::weak_ptr<UIViewController> presenting_;
};

} // namespace platform::uikit
