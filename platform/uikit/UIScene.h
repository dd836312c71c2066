#pragma once

#include "platform/uikit/UIResponder.h"

#include <memory>

namespace platform::uikit {

class UISceneDelegate;
class UISceneSession;

// One instance of the app's interface (one browser window here), with its delegate.
class UIScene : public UIResponder {
public:
    enum class ActivationState { Unattached, ForegroundActive, ForegroundInactive, Background };

    // What the connecting scene was asked to do; nothing for a plain new window.
    struct ConnectionOptions {};

    explicit UIScene(std::shared_ptr<UISceneSession> session) : session_(std::move(session)) {}

    const std::shared_ptr<UISceneSession>& session() const { return session_; }

    // The scene owns its delegate.
    const std::shared_ptr<UISceneDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UISceneDelegate> delegate) { delegate_ = std::move(delegate); }

    ActivationState activationState() const { return activationState_; }
    void setActivationState(ActivationState state) { activationState_ = state; }

private:
    std::shared_ptr<UISceneSession> session_;
    std::shared_ptr<UISceneDelegate> delegate_;
    ActivationState activationState_ = ActivationState::Unattached;
};

} // namespace platform::uikit
