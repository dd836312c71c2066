/*
 * Looks up the user's home in $HOME and in the user database, in an order that depends on the
 * caller's need. Each source reports an empty folder as no home, so the other can be tried.
 */
#include "platform/foundation/HomeDirectory.h"

#include "platform/foundation/UserDatabase.h"

#include <cstdlib>

namespace platform::foundation {

namespace {

std::optional<std::string> environmentHome() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        return std::nullopt;
    }
    // Copied, because a later change of the environment may invalidate getenv's pointer.
    return std::string(home);
}

std::optional<std::string> databaseHome() {
    auto user = UserDatabase::currentUser();
    if (!user || user->homeDirectory.empty()) {
        return std::nullopt;
    }
    return user->homeDirectory;
}

} // namespace

std::optional<std::string> HomeDirectory::javaUserHome() {
    auto database = databaseHome();
    if (!database || database->size() < 2) {
        if (auto environment = environmentHome()) {
            return environment;
        }
    }
    // May still be the one-character "/" from the database, when $HOME offers nothing better.
    return database;
}

std::optional<std::string> HomeDirectory::environmentFirst() {
    if (auto environment = environmentHome()) {
        return environment;
    }
    return databaseHome();
}

} // namespace platform::foundation
