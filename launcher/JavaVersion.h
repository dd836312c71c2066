#pragma once

#include <optional>
#include <string>

namespace ketrix {

// The major version of a version text: "1.8.0_202" is 8, "11.0.2" is 11, "17+" is 17; 0 for no
// text or no digits.
int extractMajorVersion(const std::optional<std::string>& version);

} // namespace ketrix
