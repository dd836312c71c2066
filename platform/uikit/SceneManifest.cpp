/*
 * Reads the scene configurations out of an Info.plist and answers lookups by role and name.
 * Loading reads the file and hands its bytes to the parser, which walks down to the roles and
 * stores one list per role in file order. An unreadable file or a malformed property list throws,
 * whereas a missing manifest just leaves the lookup empty.
 */
#include "platform/uikit/SceneManifest.h"

#include "platform/foundation/InfoDictionary.h"
#include "platform/foundation/ObjCException.h"
#include "platform/foundation/WholeFile.h"

namespace platform::uikit {

namespace {

std::vector<SceneManifest::Configuration>
configurationsOf(const std::vector<foundation::InfoDictionary>& list) {
    std::vector<SceneManifest::Configuration> configurations;
    for (const auto& entry : list) {
        auto name = entry.string("UISceneConfigurationName");
        if (!name) {
            continue; // a configuration nobody can ask for
        }
        configurations.push_back({*name, entry.string("UISceneDelegateClassName"),
                                  entry.string("UISceneStoryboardFile")});
    }
    return configurations;
}

// Marked noreturn so that callers can go on to use a value they have just checked, without a
// return after the call.
[[noreturn]] void fail(const std::string& fileName, const std::string& problem) {
    throw ObjCException("NSInternalInconsistencyException", fileName + ": " + problem);
}

} // namespace

SceneManifest SceneManifest::load(const std::filesystem::path& infoPlist) {
    std::error_code error;
    const auto bytes = foundation::readWholeFile(infoPlist, error);
    if (!bytes) {
        fail(infoPlist.string(), "cannot be read (" + error.message() +
                                     "); the app's Info.plist belongs in its bundle");
    }
    return parse(*bytes, infoPlist.string());
}

SceneManifest SceneManifest::parse(std::string_view bytes, const std::string& fileName) {
    // Optional so that the try block covers the parse alone, while the result stays usable after
    // it.
    std::optional<foundation::InfoDictionary> root;
    try {
        root = foundation::InfoDictionary::parse(bytes);
    } catch (const foundation::InfoDictionary::ReadError& error) {
        fail(fileName, std::string("is not a property list with a dictionary at its top (") +
                           error.what() + ")");
    }
    SceneManifest manifest;
    auto sceneManifest = root->dictionary("UIApplicationSceneManifest");
    // Either level may be absent, and both cases end in the same empty manifest.
    auto byRole = sceneManifest ? sceneManifest->dictionary("UISceneConfigurations") : std::nullopt;
    if (!byRole) {
        return manifest;
    }
    for (const auto& role : byRole->keys()) {
        // A role whose value is not an array of dictionaries is left out, so looking it up gives
        // the same answer as for an undeclared role.
        if (auto list = byRole->dictionaryArray(role)) {
            manifest.configurationsByRole_[role] = configurationsOf(*list);
        }
    }
    return manifest;
}

std::optional<SceneManifest::Configuration>
SceneManifest::configuration(std::string_view role, const std::optional<std::string>& name) const {
    auto found = configurationsByRole_.find(role);
    if (found == configurationsByRole_.end()) {
        return std::nullopt;
    }
    for (const auto& configuration : found->second) {
        // The first match wins. For a role listing "Main" and then "Second", no name gives "Main"
        // and the name "Second" gives the second entry; the name "Other" gives none.
        if (!name || configuration.name == *name) {
            return configuration;
        }
    }
    return std::nullopt;
}

} // namespace platform::uikit
