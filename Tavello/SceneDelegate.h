/*
 * Holds the window of a scene and otherwise leaves the scene's life cycle alone, as the scene
 * callbacks have empty bodies. UIKit hands the window over through setWindow and reads it back
 * through window().
 */
#pragma once

#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UISceneDelegate.h"
#include "platform/uikit/UIWindow.h"

#include <memory>

namespace tavello {

class SceneDelegate : public platform::uikit::UIResponder,
                      public platform::uikit::UIWindowSceneDelegate {
public:
    std::shared_ptr<platform::uikit::UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<platform::uikit::UIWindow> window) override {
        window_ = std::move(window);
    }

    void
    sceneWillConnectToSession(platform::uikit::UIScene& scene,
                              platform::uikit::UISceneSession& session,
                              const platform::uikit::UIScene::ConnectionOptions& options) override;
    void sceneDidDisconnect(platform::uikit::UIScene& scene) override;
    void sceneDidBecomeActive(platform::uikit::UIScene& scene) override;
    void sceneWillResignActive(platform::uikit::UIScene& scene) override;
    void sceneWillEnterForeground(platform::uikit::UIScene& scene) override;
    void sceneDidEnterBackground(platform::uikit::UIScene& scene) override;

private:
    // Shared ownership: the window lives at least as long as this delegate holds it. Null until
    // setWindow is called.
    std::shared_ptr<platform::uikit::UIWindow> window_;
};

} // namespace tavello
