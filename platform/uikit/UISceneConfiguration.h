#pragma once

#include "platform/uikit/NSObject.h"

#include <optional>
#include <string>

namespace platform::uikit {

// The role of a scene that shows the app's own windows.
inline constexpr const char* UIWindowSceneSessionRoleApplication =
    "UIWindowSceneSessionRoleApplication";

// What a new scene is made of: its delegate class and the interface file of its first screen.
// An app names a configuration; the rest comes from the scene manifest of its Info.plist.
class UISceneConfiguration : public NSObject {
public:
    UISceneConfiguration(std::optional<std::string> name, std::string sessionRole)
        : name_(std::move(name)), role_(std::move(sessionRole)) {}

    const std::optional<std::string>& name() const { return name_; }
    const std::string& role() const { return role_; }

    // Class names, as the registry knows them.
    std::optional<std::string> delegateClass;
    // The interface file (without its extension) whose initial controller the window shows.
    std::optional<std::string> storyboard;

private:
    std::optional<std::string> name_;
    std::string role_;
};

} // namespace platform::uikit
