// java_home: prints the home folder of the newest installed Java matching "-v <version>".

#include "launcher/javahome/JavaHomeLocator.h"

#include <iostream>
#include <string>

namespace {

constexpr const char* usage =
    "usage: java_home [-v <version>]   (for example -v 1.8 or -v 11+)\n"
    "Prints the home folder of the newest installed Java of at least that version.\n";

} // namespace

int main(int argc, char* argv[]) {
    // Stays empty without -v, and an empty request matches any version.
    std::string request;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << usage;
            return 0;
        }
        // A -v at the end has no value to take and falls through to the error below. When -v is
        // repeated, the last one counts.
        if ((argument == "-v" || argument == "--version") && i + 1 < argc) {
            request = argv[++i];
        } else {
            // Wrong usage ends with 2, so a caller can tell it from the 1 for no matching Java.
            std::cerr << "java_home: unexpected argument '" << argument << "'\n" << usage;
            return 2;
        }
    }
    auto home = ketrix::JavaHomeLocator(ketrix::JavaHomeLocator::systemCandidates())
                    .newestMatching(request);
    if (!home) {
        // Goes to standard error, so a script that captures the output gets a path or nothing.
        std::cerr << "Unable to find any JVMs matching version \"" << request << "\".\n";
        return 1;
    }
    std::cout << home->path.string() << "\n";
    return 0;
}
