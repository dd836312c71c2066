/*
 * Holds what identifies a scene and what it was configured with, and links to the scene while it
 * lives. The scene owns its session, so the link back is weak.
 */
#pragma once

#include "platform/uikit/UISceneConfiguration.h"

#include <memory>
#include <string>

namespace platform::uikit {

class UIScene;

// The lasting record of one scene: its role, identity and configuration.
class UISceneSession : public NSObject {
public:
    UISceneSession(std::string role, std::string persistentIdentifier)
        : role_(std::move(role)), persistentIdentifier_(std::move(persistentIdentifier)) {}

    const std::string& role() const { return role_; }
    const std::string& persistentIdentifier() const { return persistentIdentifier_; }

    // Null until setConfiguration() is called.
    std::shared_ptr<UISceneConfiguration> configuration() const { return configuration_; }
    void setConfiguration(std::shared_ptr<UISceneConfiguration> configuration) {
        configuration_ = std::move(configuration);
    }

    // The connected scene, while there is one.
    std::shared_ptr<UIScene> scene() const { return scene_.lock(); }
    // Passing null clears the link, after which scene() returns null.
    void setScene(const std::shared_ptr<UIScene>& scene) { scene_ = scene; }

private:
    std::string role_;
    std::string persistentIdentifier_;
    std::shared_ptr<UISceneConfiguration> configuration_;
    // A shared_ptr here would form a cycle with UIScene's session_, and neither object would be
    // released.
    std::weak_ptr<UIScene> scene_;
};

} // namespace platform::uikit
