#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ketrix {

// The user-facing message for a launch-error key: the main bundle's localized text for the key
// (the key itself when there is none), filled in as a format.
std::string launchErrorMessage(std::string_view key,
                               const std::vector<std::string>& arguments = {});

// Raises the platform exception "JavaLaunchError" with that message as its reason.
[[noreturn]] void raiseLaunchError(std::string_view key,
                                   const std::vector<std::string>& arguments = {});
[[noreturn]] void raiseLaunchErrorWithMessage(std::string message);

} // namespace ketrix
