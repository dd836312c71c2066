/*
 * Describes the running process from its pid and two entries under /proc; an entry that cannot be
 * read leaves its field at the default.
 */
#include "platform/desktop/CurrentProcess.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace platform::desktop {

RunningApplication currentProcess() {
    RunningApplication self;
    self.pid = static_cast<int>(getpid());
    std::ifstream comm("/proc/self/comm");
    std::string name;
    if (std::getline(comm, name)) {
        self.localizedName = name;
    }
    char path[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        self.executableURL = "file://" + std::string(path, static_cast<std::size_t>(length));
    }
    self.active = true;
    self.finishedLaunching = true;
    return self;
}

} // namespace platform::desktop
