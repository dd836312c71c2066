#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::uikit {

// The scene configurations an app declares in its Info.plist
// (UIApplicationSceneManifest > UISceneConfigurations > role > [configuration]).
class SceneManifest {
public:
    struct Configuration {
        std::string name;                         // UISceneConfigurationName
        std::optional<std::string> delegateClass; // UISceneDelegateClassName
        std::optional<std::string> storyboard;    // UISceneStoryboardFile
    };

    // Throws ObjCException "NSInternalInconsistencyException" naming the file when it cannot be
    // read or is not a property list; a list without a manifest declares no configurations.
    static SceneManifest load(const std::filesystem::path& infoPlist);
    static SceneManifest parse(std::string_view bytes, const std::string& fileName);

    // The configuration `name` of `role`; with no name, the role's first configuration.
    std::optional<Configuration> configuration(std::string_view role,
                                               const std::optional<std::string>& name) const;

private:
    std::map<std::string, std::vector<Configuration>, std::less<>> configurationsByRole_;
};

} // namespace platform::uikit
