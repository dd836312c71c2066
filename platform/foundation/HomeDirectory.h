#pragma once

#include <optional>
#include <string>

namespace platform::foundation {

// The current user's home folder. The two lookups differ only in which source they ask first;
// both find no home exactly when $HOME is unset or empty and the user database has no entry with
// a home folder. Without a home nothing of the user's is read or written.
class HomeDirectory {
public:
    // The home that Java gives user.home: the user database's, or $HOME when the database has
    // no entry or only a folder shorter than two characters ("/").
    static std::optional<std::string> javaUserHome();

    // The home of the XDG folders: $HOME, else the user database's.
    static std::optional<std::string> environmentFirst();
};

} // namespace platform::foundation
