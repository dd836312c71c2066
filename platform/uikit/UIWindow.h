#pragma once

#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

#include <memory>

namespace platform::uikit {

class UIWindowScene;

// The backdrop of a scene's screen: shows its root view controller's view and, over it, the
// controllers presented from there.
class UIWindow : public UIView {
public:
    UIWindow();

    // A window of `scene` (initWithWindowScene:).
    static std::shared_ptr<UIWindow> withWindowScene(const std::shared_ptr<UIWindowScene>& scene);

    std::shared_ptr<UIWindowScene> windowScene() const { return windowScene_.lock(); }

    std::shared_ptr<UIViewController> rootViewController() const {
        return rootViewController_.get();
    }
    // Loads the controller's view so that it can be shown.
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    // Makes this the window its scene shows.
    void makeKeyAndVisible();

    ui::Node content() override;

private:
    std::weak_ptr<UIWindowScene> windowScene_;
    observation::Property<std::shared_ptr<UIViewController>> rootViewController_;
};

} // namespace platform::uikit
