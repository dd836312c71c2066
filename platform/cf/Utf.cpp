/*
 * Converts between UTF-8 and UTF-16 one code point at a time: a decoder reads a character and
 * reports how far to move, and an appender writes it in the other encoding. toUtf8() and toUtf16()
 * replace malformed input and carry on, while isValidUtf8() and utf8FromUtf16() stop at the first
 * error.
 */
#include "platform/cf/Utf.h"

#include <cstdint>

namespace platform::cf {
namespace {

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The scalar value at units[i], advancing i past a surrogate pair; nothing for a lone surrogate.
std::optional<char32_t> decodeUtf16(std::u16string_view units, std::size_t& i) {
    char32_t unit = units[i];
    if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The increment leaves
        // i on the second unit, and the caller's loop moves past it.
        return 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
        return std::nullopt;
    }
    return unit;
}

} // namespace

// The offset must be inside the text. The returned length is at least 1 even for malformed input,
// so loops that add it always move forward.
Utf8Character decodeUtf8(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<std::uint8_t>(text[offset]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    // Bytes 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start overlong forms,
    // and 0xF5 upwards would pass 0x10FFFF; none of them can lead.
    const std::size_t length = lead >= 0xF5   ? 0
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC2 ? 2
                                              : 0;
    if (length == 0) {
        return {replacementCharacter, 1, false};
    }
    // The mask keeps the payload bits of the lead byte. For E2 82 AC it is 0x0F, and the code
    // grows from 0x2 to 0x82 to 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (offset + k >= text.size() ||
            (static_cast<std::uint8_t>(text[offset + k]) & 0xC0) != 0x80) {
            // Covers only the bytes before the offending one, which is then decoded afresh: E2 82
            // 41 yields one replacement of length 2 and then 'A'.
            return {replacementCharacter, k, false};
        }
        code = (code << 6) | (static_cast<std::uint8_t>(text[offset + k]) & 0x3F);
    }
    // Indexed by sequence length, this is the lowest code that needs so many bytes. E0 80 80
    // decodes to 0, below 0x800, and is refused as overlong.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {replacementCharacter, length, false};
    }
    return {code, length, true};
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        // The 20 bits left after the subtraction split into two halves of ten: 0x1F600 leaves
        // 0xF600, which gives D83D and DE00.
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto character = decodeUtf8(bytes, i);
        if (!character.wellFormed) {
            return false;
        }
        i += character.length;
    }
    return true;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    // A lower bound, since each unit becomes at least one byte; text beyond ASCII makes the string
    // grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        appendUtf8(out, decodeUtf16(text, i).value_or(replacementCharacter));
    }
    return out;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto character = decodeUtf8(text, i);
        appendUtf16(out, character.codePoint);
        i += character.length;
    }
    return out;
}

std::optional<std::string> utf8FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto code = decodeUtf16(units, i);
        // A lone surrogate rejects the whole text, and the part converted so far is discarded.
        if (!code) {
            return std::nullopt;
        }
        appendUtf8(out, *code);
    }
    return out;
}

} // namespace platform::cf
