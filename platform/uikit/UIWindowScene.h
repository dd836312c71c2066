#pragma once

#include "platform/ui/Node.h"
#include "platform/uikit/UIScene.h"

#include <memory>

namespace platform::uikit {

class UIWindow;

// A scene that shows windows. It does not own them: its delegate does.
class UIWindowScene : public UIScene {
public:
    explicit UIWindowScene(std::shared_ptr<UISceneSession> session);

    std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_.get().lock(); }
    void setKeyWindow(const std::shared_ptr<UIWindow>& window) { keyWindow_.set(window); }

    // What the scene shows, for a window of the UI runtime: its key window, kept current.
    ui::Node node();

private:
    observation::Property<std::weak_ptr<UIWindow>> keyWindow_;
};

} // namespace platform::uikit
