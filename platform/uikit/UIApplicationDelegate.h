#pragma once

#include "platform/uikit/UIScene.h"
#include "platform/uikit/UISceneConfiguration.h"
#include "platform/uikit/UISceneSession.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace platform::uikit {

class UIApplication;

// Told about the app's life: launch, and the scenes it is asked to connect and discard.
class UIApplicationDelegate {
public:
    using LaunchOptions = std::map<std::string, std::string>;

    virtual ~UIApplicationDelegate() = default;

    virtual bool didFinishLaunchingWithOptions(UIApplication& /*application*/,
                                               const LaunchOptions& /*launchOptions*/) {
        return true;
    }

    // The configuration of a scene about to connect. The default names none, so the first
    // configuration of the session's role in the scene manifest is used.
    virtual std::shared_ptr<UISceneConfiguration>
    configurationForConnectingSceneSession(UIApplication& /*application*/,
                                           UISceneSession& connectingSceneSession,
                                           const UIScene::ConnectionOptions& /*options*/) {
        return std::make_shared<UISceneConfiguration>(std::nullopt, connectingSceneSession.role());
    }

    virtual void
    didDiscardSceneSessions(UIApplication& /*application*/,
                            const std::set<std::shared_ptr<UISceneSession>>& /*sceneSessions*/) {}
};

} // namespace platform::uikit
