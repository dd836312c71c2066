#pragma once

#include <optional>
#include <string>

namespace platform::foundation {

// The system's user accounts (passwd and whatever the name service adds).
class UserDatabase {
public:
    struct Entry {
        std::string name;
        std::string homeDirectory;
    };

    // The entry of the process's real user, looked up once per user id; nothing when the
    // database has none. Safe to call from any thread.
    static std::optional<Entry> currentUser();
};

} // namespace platform::foundation
