/*
 * Locates the bundle the launcher runs from and gives access to its folders and settings. main()
 * derives the bundle path from the executable's folder, and the constructor reads
 * Contents/Info.plist once, so later lookups work on that loaded dictionary. A missing or
 * unreadable property list yields an empty dictionary.
 */
#include "launcher/ApplicationBundle.h"

#include <iostream>

namespace ketrix {

using platform::foundation::Bundle;
using platform::foundation::InfoDictionary;

namespace {

InfoDictionary readInfoDictionary(const std::filesystem::path& file) {
    std::error_code error;
    // The overload with an error code returns false on failure, where the other one would throw.
    if (!std::filesystem::exists(file, error)) {
        return {};
    }
    try {
        return InfoDictionary::load(file);
    } catch (const InfoDictionary::ReadError& readError) {
        // The settings it would hold count as absent; the launch reports what that leads to.
        std::cerr << "ketrix: " << readError.what() << "; its settings are ignored" << std::endl;
        return {};
    }
}

} // namespace

// The parameter is moved into bundlePath_, which is declared first, so the other members must be
// built from bundlePath_.
ApplicationBundle::ApplicationBundle(std::filesystem::path bundlePath)
    : bundlePath_(std::move(bundlePath)), resources_(bundlePath_ / "Contents" / "Resources"),
      info_(readInfoDictionary(bundlePath_ / "Contents" / "Info.plist")) {}

ApplicationBundle ApplicationBundle::main() {
    auto executableFolder = Bundle::executableDirectory();
    auto contents = executableFolder.parent_path();
    if (executableFolder.filename() == "MacOS" && contents.filename() == "Contents") {
        return ApplicationBundle(contents.parent_path());
    }
    return ApplicationBundle(executableFolder);
}

std::optional<std::string> ApplicationBundle::bundleIdentifier() const {
    return info_.string("CFBundleIdentifier");
}

std::filesystem::path ApplicationBundle::builtInPlugInsPath() const {
    return bundlePath_ / "Contents" / "PlugIns";
}

} // namespace ketrix
