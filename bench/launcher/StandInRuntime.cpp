// A runtime library that starts no Java: its JLI_Launch prints the line the demo's main prints
// first and returns, so that a launch through it times only the launcher in front of it. It
// uses the C++ runtime, as a Java runtime's VM library does: a launcher that loads that early
// only takes the cost from the runtime and must not be charged for it.

#include <iostream>

extern "C" __attribute__((visibility("default"))) int JLI_Launch(int, char**, int, const char**,
                                                                 int, const char**, const char*,
                                                                 const char*, const char*,
                                                                 const char*, int, int, int, int) {
    std::cout << "LaunchReport main reached" << std::endl;
    return 0;
}
