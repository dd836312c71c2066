/*
 * Lets the launch go ahead and gives a connecting scene session the configuration named "Default
 * Configuration", with the session's own role. Launch options and discarded sessions are ignored.
 */
#include "Tavello/AppDelegate.h"

#include "platform/uikit/ClassRegistry.h"

namespace tavello {

using namespace platform::uikit;

UIKIT_REGISTER_CLASS(AppDelegate);

bool AppDelegate::didFinishLaunchingWithOptions(UIApplication& /*application*/,
                                                const LaunchOptions& /*launchOptions*/) {
    return true;
}

std::shared_ptr<UISceneConfiguration>
AppDelegate::configurationForConnectingSceneSession(UIApplication& /*application*/,
                                                    UISceneSession& connectingSceneSession,
                                                    const UIScene::ConnectionOptions& /*options*/) {
    // GreetingTest compares both the name and the role, so a change here has to be made there too.
    return std::make_shared<UISceneConfiguration>("Default Configuration",
                                                  connectingSceneSession.role());
}

void AppDelegate::didDiscardSceneSessions(
    UIApplication& /*application*/,
    const std::set<std::shared_ptr<UISceneSession>>& /*sceneSessions*/) {}

} // namespace tavello
