#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// Appends one Unicode code point (at most U+10FFFF, no surrogate) as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

// True when bytes are well-formed UTF-8: no overlong forms, surrogates or values above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// UTF-16 code units as UTF-8; nothing when a surrogate lacks its other half.
std::optional<std::string> utf8FromUtf16(std::u16string_view units);

} // namespace platform::foundation
