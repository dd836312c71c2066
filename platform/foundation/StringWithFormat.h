#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::foundation {

// A localized format ("%@", "%lld", "%d", "%s", "%1$@", "%%", ...) filled with texts, the
// arguments already turned into text by the caller. The format comes from a resource file, so a
// specifier without a matching argument becomes empty text instead of reading what is not there,
// an unknown sequence stays as written, and an argument is copied as it is (text in it that
// looks like a specifier is not expanded).
std::string stringWithFormat(std::string_view format, const std::vector<std::string>& arguments);

} // namespace platform::foundation
