#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cf {

// The one UTF-8 / UTF-16 codec of the platform. Decoding validates: overlong forms, surrogates
// encoded in UTF-8, values above U+10FFFF and cut-short sequences are malformed.

inline constexpr char32_t replacementCharacter = 0xFFFD;

// One character read from UTF-8: a malformed sequence reads as U+FFFD with wellFormed false, and
// length covers its lead byte and the continuation bytes that followed it (at least one byte).
struct Utf8Character {
    char32_t codePoint;
    std::size_t length;
    bool wellFormed;
};
Utf8Character decodeUtf8(std::string_view text, std::size_t offset);

// Appends one Unicode scalar value (at most U+10FFFF, no surrogate).
void appendUtf8(std::string& out, char32_t codePoint);
void appendUtf16(std::u16string& out, char32_t codePoint);

bool isValidUtf8(std::string_view bytes);

// Lenient conversions: malformed input (a lone surrogate, a broken byte sequence) becomes U+FFFD
// rather than being dropped silently.
std::string toUtf8(std::u16string_view text);
std::u16string toUtf16(std::string_view text);

// Strict: nothing when a surrogate lacks its other half.
std::optional<std::string> utf8FromUtf16(std::u16string_view units);

} // namespace platform::cf
