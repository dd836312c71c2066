/*
 * Declares the application delegate that main names to UIApplicationMain. It has no data of its
 * own: each override answers from its arguments or does nothing.
 */
#pragma once

#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIResponder.h"

namespace tavello {

class AppDelegate : public platform::uikit::UIResponder,
                    public platform::uikit::UIApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(platform::uikit::UIApplication& application,
                                       const LaunchOptions& launchOptions) override;

    std::shared_ptr<platform::uikit::UISceneConfiguration> configurationForConnectingSceneSession(
        platform::uikit::UIApplication& application,
        platform::uikit::UISceneSession& connectingSceneSession,
        const platform::uikit::UIScene::ConnectionOptions& options) override;

    // Nothing is kept per session, so a discarded one needs no cleanup here.
    void didDiscardSceneSessions(
        platform::uikit::UIApplication& application,
        const std::set<std::shared_ptr<platform::uikit::UISceneSession>>& sceneSessions) override;
};

} // namespace tavello
