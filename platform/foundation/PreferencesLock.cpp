/*
 * Opens, creating it if needed, a lock file named after the user in the store root and waits for
 * an exclusive fcntl lock on it. Closing the descriptor gives the lock up.
 */
#include "platform/foundation/PreferencesLock.h"

#include "platform/foundation/UserDatabase.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform::foundation {

namespace {

std::string userName() {
    auto user = UserDatabase::currentUser();
    return user ? user->name : std::to_string(getuid());
}

} // namespace

PreferencesLock::PreferencesLock(const std::filesystem::path& storeRoot) {
    auto file = storeRoot / (".user.lock." + userName());
    descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor_ >= 0) {
        // The zeroed l_start and l_len, counted from SEEK_SET, cover the whole file.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fcntl(descriptor_, F_SETLKW, &lock) != 0) {
            ::close(descriptor_);
            // Makes held() false and keeps the destructor from closing the descriptor twice.
            descriptor_ = -1;
        }
    }
}

PreferencesLock::~PreferencesLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

} // namespace platform::foundation
