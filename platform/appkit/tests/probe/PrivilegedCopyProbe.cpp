// Stands in for the program that a privileged relaunch starts. It notes in $PROBE_FOLDER/runs
// that it ran, confirms that it started as the copy, then waits until the test writes a byte to
// the FIFO $PROBE_FOLDER/release and ends with $PROBE_STATUS.

#include "platform/appkit/PrivilegedRelaunch.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <unistd.h>

int main() {
    std::filesystem::path folder = std::getenv("PROBE_FOLDER");
    std::ofstream(folder / "runs", std::ios::app) << "ran\n";
    // Opened before confirming: the test writes to it as soon as the starting process returns.
    int release = ::open((folder / "release").c_str(), O_RDONLY | O_NONBLOCK);
    if (!platform::appkit::PrivilegedRelaunch::confirmStartedCopy()) {
        return 90;
    }
    pollfd ready{release, POLLIN, 0};
    // Only a guard against a starting process that waits for this one, which would never release
    // it; a passing run is released at once.
    constexpr int guardMilliseconds = 60000;
    char byte = 0;
    if (poll(&ready, 1, guardMilliseconds) != 1 || ::read(release, &byte, 1) != 1) {
        return 91;
    }
    return std::atoi(std::getenv("PROBE_STATUS"));
}
