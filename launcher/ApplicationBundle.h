#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/foundation/InfoDictionary.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ketrix {

// An application bundle laid out as App.app/Contents/{Info.plist,MacOS,Java,PlugIns,Resources}:
// its resources are a platform bundle, its settings the information dictionary.
class ApplicationBundle {
public:
    explicit ApplicationBundle(std::filesystem::path bundlePath);

    // The bundle that holds the running executable (…/App.app/Contents/MacOS/ketrix); an
    // executable outside that layout is its own folder's bundle.
    static ApplicationBundle main();

    const std::filesystem::path& bundlePath() const { return bundlePath_; }
    const platform::foundation::Bundle& resources() const { return resources_; }
    const platform::foundation::InfoDictionary& infoDictionary() const { return info_; }
    std::optional<std::string> bundleIdentifier() const;
    std::filesystem::path builtInPlugInsPath() const;

private:
    std::filesystem::path bundlePath_;
    platform::foundation::Bundle resources_;
    platform::foundation::InfoDictionary info_;
};

} // namespace ketrix
