#pragma once

#include <optional>
#include <string>

namespace platform::foundation {

// The platform's well-known folders, by the codes of its search-path API, answered from the XDG
// base and user directories ($XDG_*_HOME, ~/.config/user-dirs.dirs) with their usual defaults.
class StandardFolders {
public:
    enum class Directory : unsigned {
        Applications = 1,
        Library = 5,
        Users = 7,
        Documents = 9,
        AutosavedInformation = 11,
        Desktop = 12,
        Caches = 13,
        ApplicationSupport = 14,
        Downloads = 15,
        Movies = 17,
        Music = 18,
        Pictures = 19,
        SharedPublic = 21,
    };
    enum class Domain : unsigned { User = 1, Local = 2 };

    // The first path of the kind in the domain; nothing when the platform has none (or, for the
    // user domain, when no home directory is known).
    static std::optional<std::string> firstPath(Directory directory, Domain domain);
};

} // namespace platform::foundation
