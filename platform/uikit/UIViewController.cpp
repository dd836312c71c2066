/*
 * Loads a controller's view on demand and keeps the two-way link between a presenting and a
 * presented controller. presentViewController() sets both ends of the link and
 * dismissViewControllerAnimated() clears both. presented_ owns the upper controller while
 * presenting_ points back weakly, so the chain forms no ownership cycle.
 */
#include "platform/uikit/UIViewController.h"

#include "platform/uikit/ModalPresentation.h"

#include <iostream>

namespace platform::uikit {

UIViewController::UIViewController() : presented_(registrar_) {}

// An override of loadView() must set the view before it calls view(): while view_ is null, view()
// would call loadView() again without end.
std::shared_ptr<UIView> UIViewController::view() {
    if (!view_) {
        loadView();
        viewDidLoad();
    }
    return view_;
}

void UIViewController::loadView() {
    view_ = loadFromInterface_ ? loadFromInterface_(*this) : std::make_shared<UIView>();
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller,
                                             bool /*animated*/,
                                             const std::function<void()>& completion) {
    if (auto current = presentedViewController()) {
        std::cerr << "Attempt to present " << classNameOf(*controller) << " on "
                  << classNameOf(*this) << " which is already presenting " << classNameOf(*current)
                  << ".\n";
        return;
    }
    controller->view(); // loaded before it is shown, as the platform does
    controller->presenting_ = self<UIViewController>();
    presented_.set(controller);
    if (completion) {
        completion();
    }
}

void UIViewController::dismissViewControllerAnimated(bool animated,
                                                     const std::function<void()>& completion) {
    auto presented = presentedViewController();
    if (!presented) {
        if (auto presenting = presentingViewController()) {
            presenting->dismissViewControllerAnimated(animated, completion);
        }
        return;
    }
    // Whatever the presented controller presents goes with it.
    if (presented->presentedViewController()) {
        // Called only when `presented` presents something itself. Otherwise the call would be
        // forwarded to its presenter, which is this controller, and the two would call each other
        // without end.
        presented->dismissViewControllerAnimated(animated, nullptr);
    }
    presented->presenting_.reset();
    presented_.set(nullptr);
    if (completion) {
        completion();
    }
}

ui::Node UIViewController::presentationNode() {
    return ModalPresentation::fullScreen(view()->node());
}

} // namespace platform::uikit
