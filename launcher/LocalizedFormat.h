#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ketrix {

// Fills a localized message format ("%@", "%d", "%s", "%1$@", "%%", ...) with texts. The format
// comes from a resource file, so a specifier without a matching argument becomes empty text
// instead of reading what is not there.
std::string stringWithFormat(std::string_view format, const std::vector<std::string>& arguments);

} // namespace ketrix
