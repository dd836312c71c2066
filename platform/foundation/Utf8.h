#pragma once

#include <string>

namespace platform::foundation {

// Appends one Unicode code point (at most U+10FFFF, no surrogate) as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace platform::foundation
