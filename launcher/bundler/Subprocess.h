#pragma once

#include <string>
#include <vector>

namespace ketrix::bundler {

// Runs a program (argument vector, no shell) and returns its standard output; its standard error
// goes to ours so the user sees the tool's own words. Throws BundleError when it cannot start or
// ends with another status than 0.
std::string runProgram(const std::vector<std::string>& arguments);

} // namespace ketrix::bundler
