/*
 * Plain record of one application process, in which an empty optional stays distinct from an empty
 * string.
 */
#pragma once

#include <optional>
#include <string>

namespace platform::desktop {

struct RunningApplication {
    int pid = 0;
    std::optional<std::string> localizedName;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> bundleURL;
    std::optional<std::string> executableURL;
    int executableArchitecture = 0;
    std::optional<double> launchDate; // seconds since 1970-01-01 00:00 UTC
    bool active = false;
    bool hidden = false;
    // Starts true, so a record whose creator leaves it alone counts as launched.
    bool finishedLaunching = true;
    bool ownsMenuBar = false;
    bool terminated = false;
};

} // namespace platform::desktop
