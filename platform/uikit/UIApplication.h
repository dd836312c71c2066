#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/uikit/SceneManifest.h"
#include "platform/uikit/UIApplicationDelegate.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UIWindowScene.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace platform::uikit {

// The running app: its delegate, and the scenes it shows (one per window the host opens).
// Everything here runs on the UI thread.
class UIApplication : public UIResponder {
public:
    // Makes the application object (of the principal class, or UIApplication) and its delegate,
    // both named by class name, reads the scene manifest of the bundle's Info.plist, and tells
    // the delegate that launching has finished. Throws ObjCException
    // "NSInternalInconsistencyException" when a class is unknown or the Info.plist is faulty.
    static std::shared_ptr<UIApplication>
    launch(const std::optional<std::string>& principalClassName,
           const std::string& delegateClassName, const foundation::Bundle& bundle);

    const std::shared_ptr<UIApplicationDelegate>& delegate() const { return delegate_; }
    const std::set<std::shared_ptr<UISceneSession>>& openSessions() const { return sessions_; }
    const std::set<std::shared_ptr<UIScene>>& connectedScenes() const { return scenes_; }

    // Connects a new scene, as when the user opens a new window: asks the delegate for its
    // configuration, makes the scene's delegate and its window from the interface file the
    // configuration names, and brings the scene to the foreground. Throws ObjCException when
    // the configuration or what it names cannot be found; no session is left open then.
    std::shared_ptr<UIWindowScene> requestSceneSessionActivation();

    // The user closed the session's window: its scene disconnects and the session is discarded.
    void requestSceneSessionDestruction(const std::shared_ptr<UISceneSession>& session);

private:
    std::shared_ptr<UISceneConfiguration> resolvedConfiguration(UISceneSession& session,
                                                                const UIScene::ConnectionOptions&);
    void showInitialWindow(const std::shared_ptr<UIWindowScene>& scene,
                           const std::string& storyboardName);

    std::shared_ptr<UIApplicationDelegate> delegate_;
    std::shared_ptr<foundation::Bundle> bundle_;
    SceneManifest manifest_;
    std::set<std::shared_ptr<UISceneSession>> sessions_;
    std::set<std::shared_ptr<UIScene>> scenes_;
};

} // namespace platform::uikit
