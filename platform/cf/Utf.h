#pragma once

#include <string>
#include <string_view>

namespace platform::cf {

// Conversions between the UTF-16 content of strings and UTF-8 text. Malformed input (a lone
// surrogate, a broken byte sequence) becomes U+FFFD rather than being dropped silently.
std::string toUtf8(std::u16string_view text);
std::u16string toUtf16(std::string_view text);

} // namespace platform::cf
