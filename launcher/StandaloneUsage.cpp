/*
 * Tells whether the executable runs from a bundle by the two folder names above it; outside one it
 * prints the usage and returns an exit status.
 */
#include "launcher/StandaloneUsage.h"

#include "platform/foundation/Bundle.h"

#include <iostream>
#include <string_view>

namespace ketrix {

namespace {

constexpr const char* usage =
    "usage: App.app/Contents/MacOS/ketrix [-verbose] [-dbg] [-ipv6] [-java PATH] [-J<option>] "
    "[ARGUMENT...]\n"
    "Starts the Java application of the bundle it lives in, as its Contents/Info.plist says.\n"
    "  -verbose, -dbg  log the launch to standard output (-dbg also sets KETRIX_DEBUG=1)\n"
    "  -ipv6           leave IPv6 enabled\n"
    "  -java PATH      use the runtime of this java executable\n"
    "  -J<option>      add a JVM option\n"
    "Every other argument goes to the application. Make a bundle with ketrix-bundle --help.\n";

// Only names count: /x/My.app/Contents/MacOS passes, /usr/bin does not. Neither the .app suffix
// nor an Info.plist is looked at.
bool insideBundle() {
    const auto folder = platform::foundation::Bundle::executableDirectory();
    return folder.filename() == "MacOS" && folder.parent_path().filename() == "Contents";
}

} // namespace

std::optional<int> answerOutsideBundle(int argc, char* argv[]) {
    if (insideBundle()) {
        return std::nullopt;
    }
    // Help must be the sole argument, as argc counts the program name too: "--help x" gets the
    // hint on standard error and status 2.
    const bool help =
        argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h");
    if (help) {
        std::cout << usage;
        return 0;
    }
    std::cerr << "ketrix: not inside an application bundle (App.app/Contents/MacOS/ketrix), so "
                 "there is nothing to start\n"
              << usage;
    return 2;
}

} // namespace ketrix
