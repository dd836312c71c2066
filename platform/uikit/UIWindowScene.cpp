/*
 * Gives the UI runtime a view that follows a scene's key window. node() wraps the scene in a
 * SceneView, whose body() looks up the key window each time it runs and falls back to an empty
 * stack when the scene or window is gone.
 */
#include "platform/uikit/UIWindowScene.h"

#include "platform/ui/Context.h"
#include "platform/ui/Stack.h"
#include "platform/uikit/UIWindow.h"

namespace platform::uikit {

namespace {

// Refers to the scene weakly, so a node still in use does not keep the scene alive.
class SceneView final : public ui::View {
public:
    explicit SceneView(std::weak_ptr<UIWindowScene> scene) : scene_(std::move(scene)) {}

    ui::Node body(ui::Context&) const override {
        auto scene = scene_.lock();
        auto window = scene ? scene->keyWindow() : nullptr;
        return window ? window->node() : ui::VStack{};
    }

private:
    std::weak_ptr<UIWindowScene> scene_;
};

} // namespace

UIWindowScene::UIWindowScene(std::shared_ptr<UISceneSession> session)
    : UIScene(std::move(session)), keyWindow_(registrar_) {}

ui::Node UIWindowScene::node() {
    return ui::Node(SceneView(std::static_pointer_cast<UIWindowScene>(shared_from_this())));
}

} // namespace platform::uikit
