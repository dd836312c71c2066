#pragma once

#include "platform/uikit/UIScene.h"
#include "platform/uikit/UISceneSession.h"

#include <memory>

namespace platform::uikit {

class UIWindow;

// Told about one scene's life: connection, activation and disconnection. Every message is
// optional; the defaults do nothing.
class UISceneDelegate {
public:
    virtual ~UISceneDelegate() = default;

    virtual void sceneWillConnectToSession(UIScene& /*scene*/, UISceneSession& /*session*/,
                                           const UIScene::ConnectionOptions& /*options*/) {}
    virtual void sceneDidDisconnect(UIScene& /*scene*/) {}
    virtual void sceneDidBecomeActive(UIScene& /*scene*/) {}
    virtual void sceneWillResignActive(UIScene& /*scene*/) {}
    virtual void sceneWillEnterForeground(UIScene& /*scene*/) {}
    virtual void sceneDidEnterBackground(UIScene& /*scene*/) {}
};

// The delegate of a scene with windows. When the scene's configuration names an interface file,
// the platform makes a window for it and hands it over through setWindow(); a delegate that keeps
// it (the `window` property) keeps it on screen. One that does not keep it shows nothing.
class UIWindowSceneDelegate : public UISceneDelegate {
public:
    virtual std::shared_ptr<UIWindow> window() const { return nullptr; }
    virtual void setWindow(std::shared_ptr<UIWindow> /*window*/) {}
};

} // namespace platform::uikit
