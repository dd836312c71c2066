/*
 * Draws a controller and the chain of controllers presented from it as one stack of layers.
 * setRootViewController() picks the bottom of the chain, makeKeyAndVisible() hands the window to
 * its scene, and content() walks the chain whenever the window's content is asked for.
 */
#include "platform/uikit/UIWindow.h"

#include "platform/ui/Stack.h"
#include "platform/uikit/UIWindowScene.h"

namespace platform::uikit {

UIWindow::UIWindow() : rootViewController_(registrar_) {}

std::shared_ptr<UIWindow> UIWindow::withWindowScene(const std::shared_ptr<UIWindowScene>& scene) {
    auto window = std::make_shared<UIWindow>();
    window->windowScene_ = scene;
    return window;
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    if (controller) {
        controller->view();
    }
    rootViewController_.set(std::move(controller));
}

void UIWindow::makeKeyAndVisible() {
    if (auto scene = windowScene()) {
        scene->setKeyWindow(self<UIWindow>());
    }
}

ui::Node UIWindow::content() {
    auto controller = rootViewController();
    if (!controller) {
        return ui::VStack{};
    }
    // Each presented controller covers the one that presents it, which takes no input meanwhile.
    std::vector<ui::Node> layers;
    // If the root presents A and A presents B, the layers are root, A, B, and only B stays
    // enabled. The root is drawn by its plain view, the others by presentationNode().
    for (; controller; controller = controller->presentedViewController()) {
        bool covered = controller->presentedViewController() != nullptr;
        ui::Node layer =
            layers.empty() ? controller->view()->node() : controller->presentationNode();
        layers.push_back(layer.disabled(covered));
    }
    return ui::VStack(std::move(layers));
}

} // namespace platform::uikit
