/*
 * Works out a folder's path from environment variables, the user-dirs.dirs file and fixed
 * defaults. firstPath picks the user's or the machine-wide table, and the user table goes on to
 * one of two lookups: baseDirectory for data, cache and state, userDirectory for personal folders
 * such as Music. Nothing is cached or created here, so a changed variable shows in the next call
 * and the path returned may not exist.
 */
#include "platform/foundation/StandardFolders.h"

#include "platform/foundation/HomeDirectory.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace platform::foundation {

namespace {

// A variable that is set but empty counts as unset.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> homeDirectory() {
    return HomeDirectory::environmentFirst();
}

// An XDG base directory: the variable when it holds an absolute path, else home + fallback.
std::optional<std::string> baseDirectory(const char* variable, std::string_view fallback) {
    // A relative value is passed over: XDG_CACHE_HOME="cache" still gives ".cache" in the home
    // directory.
    if (auto value = environment(variable); value && value->starts_with('/')) {
        return value;
    }
    auto home = homeDirectory();
    if (!home) {
        return std::nullopt;
    }
    return *home + "/" + std::string(fallback);
}

// A user directory from user-dirs.dirs (lines such as XDG_MUSIC_DIR="$HOME/Music"), else the
// conventional folder in the home directory.
std::optional<std::string> userDirectory(std::string_view name, std::string_view fallback) {
    auto home = homeDirectory();
    if (!home) {
        return std::nullopt;
    }
    // The check of home above lets configHome be used without one, as baseDirectory fails only
    // when there is no home.
    auto configHome = baseDirectory("XDG_CONFIG_HOME", ".config");
    // If the file cannot be opened, the loop reads no lines and the fallback is used.
    std::ifstream file(*configHome + "/user-dirs.dirs");
    std::string prefix = "XDG_" + std::string(name) + "_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(prefix) || !line.ends_with('"')) {
            continue;
        }
        auto value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.starts_with("$HOME/")) {
            // Dropping the 5 characters of "$HOME" keeps the slash that joins the two parts.
            return *home + value.substr(5);
        }
        // Any other value is skipped and the search goes on; the first usable line wins.
        if (value.starts_with('/')) {
            return value;
        }
    }
    return *home + "/" + std::string(fallback);
}

std::string firstSystemDataDirectory() {
    auto directories = environment("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share");
    // Only the first entry counts: "/opt/share:/usr/share" gives "/opt/share", and a list without
    // a colon is taken whole.
    auto first = directories.substr(0, directories.find(':'));
    return first.starts_with('/') ? first : "/usr/local/share";
}

std::optional<std::string> userPath(StandardFolders::Directory directory) {
    using Directory = StandardFolders::Directory;
    switch (directory) {
    case Directory::Library:
    case Directory::ApplicationSupport:
        return baseDirectory("XDG_DATA_HOME", ".local/share");
    case Directory::Applications: {
        auto data = baseDirectory("XDG_DATA_HOME", ".local/share");
        return data ? std::optional(*data + "/applications") : std::nullopt;
    }
    case Directory::Caches:
        return baseDirectory("XDG_CACHE_HOME", ".cache");
    case Directory::AutosavedInformation:
        return baseDirectory("XDG_STATE_HOME", ".local/state");
    case Directory::Documents:
        return userDirectory("DOCUMENTS", "Documents");
    case Directory::Desktop:
        return userDirectory("DESKTOP", "Desktop");
    case Directory::Downloads:
        return userDirectory("DOWNLOAD", "Downloads");
    case Directory::Movies:
        return userDirectory("VIDEOS", "Videos");
    case Directory::Music:
        return userDirectory("MUSIC", "Music");
    case Directory::Pictures:
        return userDirectory("PICTURES", "Pictures");
    case Directory::SharedPublic:
        return userDirectory("PUBLICSHARE", "Public");
    case Directory::Users:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> localPath(StandardFolders::Directory directory) {
    using Directory = StandardFolders::Directory;
    switch (directory) {
    case Directory::Library:
    case Directory::ApplicationSupport:
        return firstSystemDataDirectory();
    case Directory::Applications:
        return firstSystemDataDirectory() + "/applications";
    case Directory::Caches:
        return std::string("/var/cache");
    case Directory::Users:
        return std::string("/home");
    // The personal folders have no machine-wide counterpart.
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> StandardFolders::firstPath(Directory directory, Domain domain) {
    return domain == Domain::User ? userPath(directory) : localPath(directory);
}

} // namespace platform::foundation
