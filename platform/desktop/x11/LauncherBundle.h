#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::desktop {

// The bundle of a program that ketrix started: it runs as <bundle>/Contents/MacOS/<name>, beside
// Contents/Info.plist.
struct LauncherBundle {
    std::filesystem::path folder;
    std::optional<std::string> identifier; // CFBundleIdentifier
    std::optional<std::string> name;       // CFBundleDisplayName, else CFBundleName

    // Nothing for a program outside such a bundle. A damaged Info.plist leaves the bundle
    // without identifier and name.
    static std::optional<LauncherBundle> of(const std::string& executablePath);
};

} // namespace platform::desktop
