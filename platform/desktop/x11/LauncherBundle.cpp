/*
 * Recognises a program laid out as a bundle from its path and the presence of Info.plist, then
 * takes its identity from that file.
 */
#include "platform/desktop/x11/LauncherBundle.h"

#include "platform/foundation/InfoDictionary.h"

namespace platform::desktop {

std::optional<LauncherBundle> LauncherBundle::of(const std::string& executablePath) {
    namespace fs = std::filesystem;
    fs::path macOS = fs::path(executablePath).parent_path();
    fs::path contents = macOS.parent_path();
    std::error_code error;
    // For "/opt/App.app/Contents/MacOS/App" both folder names match and the bundle's folder
    // becomes "/opt/App.app".
    if (macOS.filename() != "MacOS" || contents.filename() != "Contents" ||
        !fs::is_regular_file(contents / "Info.plist", error)) {
        return std::nullopt;
    }
    LauncherBundle bundle;
    bundle.folder = contents.parent_path();
    // The folder is already set, so a ReadError costs only the identity.
    try {
        auto info = foundation::InfoDictionary::load(contents / "Info.plist");
        bundle.identifier = info.string("CFBundleIdentifier");
        bundle.name = info.string("CFBundleDisplayName");
        if (!bundle.name) {
            bundle.name = info.string("CFBundleName");
        }
    } catch (const foundation::InfoDictionary::ReadError&) {
    }
    return bundle;
}

} // namespace platform::desktop
