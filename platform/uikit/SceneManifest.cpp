#include "platform/uikit/SceneManifest.h"

#include "platform/foundation/ObjCException.h"
#include "platform/foundation/WholeFile.h"

#include <limits>
#include <memory>
#include <plist/plist.h>

namespace platform::uikit {

namespace {

using PlistPointer = std::unique_ptr<void, decltype(&plist_free)>;

plist_t child(plist_t dictionary, const char* key, plist_type type) {
    if (dictionary == nullptr || plist_get_node_type(dictionary) != PLIST_DICT) {
        return nullptr;
    }
    plist_t value = plist_dict_get_item(dictionary, key);
    return value != nullptr && plist_get_node_type(value) == type ? value : nullptr;
}

std::optional<std::string> stringValue(plist_t dictionary, const char* key) {
    plist_t value = child(dictionary, key, PLIST_STRING);
    if (value == nullptr) {
        return std::nullopt;
    }
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(value, &length);
    return std::string(text, length);
}

std::vector<SceneManifest::Configuration> configurationsOf(plist_t list) {
    std::vector<SceneManifest::Configuration> configurations;
    for (uint32_t index = 0; index < plist_array_get_size(list); ++index) {
        plist_t entry = plist_array_get_item(list, index);
        auto name = stringValue(entry, "UISceneConfigurationName");
        if (!name) {
            continue; // a configuration nobody can ask for
        }
        configurations.push_back({*name, stringValue(entry, "UISceneDelegateClassName"),
                                  stringValue(entry, "UISceneStoryboardFile")});
    }
    return configurations;
}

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
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        fail(fileName, "is too large for a property list");
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    PlistPointer owner(root, &plist_free);
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) {
        fail(fileName, "is not a property list with a dictionary at its top");
    }

    SceneManifest manifest;
    plist_t manifestDictionary = child(root, "UIApplicationSceneManifest", PLIST_DICT);
    plist_t byRole = child(manifestDictionary, "UISceneConfigurations", PLIST_DICT);
    if (byRole == nullptr) {
        return manifest;
    }
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(byRole, &iterator);
    std::unique_ptr<void, decltype(&free)> iteratorOwner(iterator, &free);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(byRole, iterator, &key, &value);
        if (key == nullptr) {
            break;
        }
        std::unique_ptr<char, decltype(&free)> keyOwner(key, &free);
        if (value != nullptr && plist_get_node_type(value) == PLIST_ARRAY) {
            manifest.configurationsByRole_[key] = configurationsOf(value);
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
        if (!name || configuration.name == *name) {
            return configuration;
        }
    }
    return std::nullopt;
}

} // namespace platform::uikit
