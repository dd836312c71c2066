#include "platform/foundation/UserDatabase.h"

#include <cerrno>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform::foundation {

namespace {

std::optional<UserDatabase::Entry> lookUp(uid_t user) {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // The suggestion is only a start: a long entry asks for a larger buffer.
    while ((error = getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (error != 0 || found == nullptr) {
        return std::nullopt;
    }
    return UserDatabase::Entry{found->pw_name != nullptr ? found->pw_name : "",
                               found->pw_dir != nullptr ? found->pw_dir : ""};
}

} // namespace

std::optional<UserDatabase::Entry> UserDatabase::currentUser() {
    // Each lookup reads the name-service configuration and the passwd file again, and a launch
    // asks several times.
    static std::mutex mutex;
    static std::optional<uid_t> cachedUser;
    static std::optional<Entry> cachedEntry;
    std::lock_guard lock(mutex);
    if (cachedUser != getuid()) {
        cachedUser = getuid();
        cachedEntry = lookUp(*cachedUser);
    }
    return cachedEntry;
}

} // namespace platform::foundation
