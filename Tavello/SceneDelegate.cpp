#include "Tavello/SceneDelegate.h"

#include "platform/uikit/ClassRegistry.h"

namespace tavello {

using namespace platform::uikit;

UIKIT_REGISTER_CLASS(SceneDelegate);

// The window comes from the scene configuration's interface file; there is nothing to set up.
void SceneDelegate::sceneWillConnectToSession(UIScene& /*scene*/, UISceneSession& /*session*/,
                                              const UIScene::ConnectionOptions& /*options*/) {}

void SceneDelegate::sceneDidDisconnect(UIScene& /*scene*/) {}

void SceneDelegate::sceneDidBecomeActive(UIScene& /*scene*/) {}

void SceneDelegate::sceneWillResignActive(UIScene& /*scene*/) {}

void SceneDelegate::sceneWillEnterForeground(UIScene& /*scene*/) {}

void SceneDelegate::sceneDidEnterBackground(UIScene& /*scene*/) {}

} // namespace tavello
