/*
 * Starts an application and drives its scenes through their life cycle. Launch creates the
 * application and its delegate by class name, reads the scene manifest and then notifies the
 * delegate. Activating a session merges the delegate's configuration with the manifest's, builds
 * the scene and its window, and calls the scene delegate at each stage; destruction runs the
 * stages back down. The session and scene sets hold what is currently connected, and setup errors
 * surface as NSInternalInconsistencyException.
 */
#include "platform/uikit/UIApplication.h"

#include "platform/foundation/ObjCException.h"
#include "platform/foundation/UUID.h"
#include "platform/uikit/ClassRegistry.h"
#include "platform/uikit/UISceneDelegate.h"
#include "platform/uikit/UIStoryboard.h"
#include "platform/uikit/UIWindow.h"

namespace platform::uikit {

namespace {

[[noreturn]] void inconsistency(const std::string& reason) {
    throw ObjCException("NSInternalInconsistencyException", reason);
}

// Creates an object by class name and checks that it is a T. `what` is the part the object is to
// play and appears only in the messages, which tell an unregistered name from a registered class
// of the wrong type.
template <class T>
std::shared_ptr<T> instantiateNamed(const std::string& className, const std::string& what) {
    auto object = ClassRegistry::shared().instantiate(className);
    if (!object) {
        inconsistency("Unable to instantiate the " + what + ". No class named " + className +
                      " is loaded.");
    }
    // A dynamic cast, because the registry hands out NSObject pointers and the name may belong to
    // any registered class.
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (!typed) {
        inconsistency("The class " + className + " cannot be the " + what + ".");
    }
    return typed;
}

} // namespace

std::shared_ptr<UIApplication>
UIApplication::launch(const std::optional<std::string>& principalClassName,
                      const std::string& delegateClassName, const foundation::Bundle& bundle) {
    // Without a principal class the application is a plain UIApplication; a named one must be
    // UIApplication or a subclass.
    auto application = principalClassName ? instantiateNamed<UIApplication>(*principalClassName,
                                                                            "application instance")
                                          : std::make_shared<UIApplication>();
    application->delegate_ = instantiateNamed<UIApplicationDelegate>(
        delegateClassName, "UIApplication delegate instance");
    application->bundle_ = std::make_shared<foundation::Bundle>(bundle);
    auto infoPlist = bundle.url("Info", "plist");
    if (!infoPlist) {
        inconsistency("The bundle " + bundle.resourcePath().string() + " has no Info.plist.");
    }
    application->manifest_ = SceneManifest::load(*infoPlist);
    // Called last, once the delegate, bundle and manifest are all in place. A bundle without an
    // Info.plist throws before the delegate hears anything.
    application->delegate_->didFinishLaunchingWithOptions(*application, {});
    return application;
}

// Creates a new session with a fresh UUID on each call, so repeated calls give independent scenes.
std::shared_ptr<UIWindowScene> UIApplication::requestSceneSessionActivation() {
    auto session = std::make_shared<UISceneSession>(UIWindowSceneSessionRoleApplication,
                                                    foundation::UUID().uuidString());
    UIScene::ConnectionOptions options;
    // Resolved before the scene exists, so a missing or undeclared configuration throws with
    // nothing yet to undo.
    auto configuration = resolvedConfiguration(*session, options);
    session->setConfiguration(configuration);

    auto scene = std::make_shared<UIWindowScene>(session);
    session->setScene(scene);
    if (configuration->delegateClass) {
        scene->setDelegate(
            instantiateNamed<UISceneDelegate>(*configuration->delegateClass, "scene delegate"));
    }
    // The window is built after the scene delegate is set, because it is handed to that delegate,
    // and before sceneWillConnectToSession, so that the delegate finds its window there already.
    if (configuration->storyboard) {
        showInitialWindow(scene, *configuration->storyboard);
    }
    if (const auto& delegate = scene->delegate()) {
        delegate->sceneWillConnectToSession(*scene, *session, options);
    }
    // Recorded only after the connection steps have succeeded; an exception from any of them
    // leaves both sets as they were.
    sessions_.insert(session);
    scenes_.insert(scene);

    // The scene passes through ForegroundInactive before ForegroundActive, and each state is set
    // before the matching delegate call, so the delegate sees the new state on the scene.
    scene->setActivationState(UIScene::ActivationState::ForegroundInactive);
    if (const auto& delegate = scene->delegate()) {
        delegate->sceneWillEnterForeground(*scene);
    }
    scene->setActivationState(UIScene::ActivationState::ForegroundActive);
    if (const auto& delegate = scene->delegate()) {
        delegate->sceneDidBecomeActive(*scene);
    }
    return scene;
}

// Lets the application delegate choose a configuration, then fills its gaps from Info.plist. The
// values are written into the very object the delegate returned, so a delegate that keeps it will
// see them.
std::shared_ptr<UISceneConfiguration>
UIApplication::resolvedConfiguration(UISceneSession& session,
                                     const UIScene::ConnectionOptions& options) {
    auto configuration = delegate_->configurationForConnectingSceneSession(*this, session, options);
    if (!configuration) {
        inconsistency("The application delegate gave no scene configuration.");
    }
    // The lookup is required even if the delegate has set both the class and the storyboard: a
    // configuration that Info.plist does not declare is refused.
    auto declared = manifest_.configuration(configuration->role(), configuration->name());
    if (!declared) {
        inconsistency("Info.plist contained no UIScene configuration dictionary (looking for "
                      "configuration named \"" +
                      configuration->name().value_or("(no name)") + "\" of role " +
                      configuration->role() + ").");
    }
    // The delegate's own choice takes precedence. If it returns a configuration with a storyboard
    // but no delegate class, the class comes from Info.plist and the storyboard stays as given.
    if (!configuration->delegateClass) {
        configuration->delegateClass = declared->delegateClass;
    }
    if (!configuration->storyboard) {
        configuration->storyboard = declared->storyboard;
    }
    return configuration;
}

void UIApplication::showInitialWindow(const std::shared_ptr<UIWindowScene>& scene,
                                      const std::string& storyboardName) {
    auto storyboard = UIStoryboard::storyboardWithName(storyboardName, *bundle_);
    auto window = UIWindow::withWindowScene(scene);
    window->setRootViewController(storyboard->instantiateInitialViewController());
    // The cast gives null both for a scene without a delegate and for a delegate that does not
    // handle windows; neither is offered the window.
    if (auto delegate = std::dynamic_pointer_cast<UIWindowSceneDelegate>(scene->delegate())) {
        delegate->setWindow(window);
    }
    // Only a delegate that kept the window keeps it on screen.
    window->makeKeyAndVisible();
}

void UIApplication::requestSceneSessionDestruction(const std::shared_ptr<UISceneSession>& session) {
    // An unknown or already destroyed session is ignored, so a repeated request does not notify
    // the delegates twice.
    if (!sessions_.contains(session)) {
        return;
    }
    // The session may no longer have a scene; then only the session is removed and reported as
    // discarded.
    if (auto scene = session->scene()) {
        if (const auto& delegate = scene->delegate()) {
            delegate->sceneWillResignActive(*scene);
            scene->setActivationState(UIScene::ActivationState::Background);
            delegate->sceneDidEnterBackground(*scene);
            delegate->sceneDidDisconnect(*scene);
        }
        // Set after the delegate's callbacks, so that sceneDidDisconnect still sees the scene in
        // the Background state.
        scene->setActivationState(UIScene::ActivationState::Unattached);
        scenes_.erase(scene);
    }
    sessions_.erase(session);
    // Sent after the removal, so the application delegate is told once the session has left the
    // set.
    delegate_->didDiscardSceneSessions(*this, {session});
}

} // namespace platform::uikit
