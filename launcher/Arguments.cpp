/*
 * Normalises option spellings for comparison and splits configured argument strings into terms.
 * searchTerms() trims the text, then walks it by decoded characters with findCharacter(), so a
 * multi-byte space or quote is recognised whole and offsets stay on character boundaries. Terms
 * are views into the input until they are copied into the result.
 */
#include "launcher/Arguments.h"

#include "platform/cf/Utf.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace ketrix {

namespace cf = platform::cf;

namespace {

// White space and newlines as the platform's character set has them.
bool isWhitespaceOrNewline(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// No value means that the character opens no quote; the closing curly marks are in that group, so
// a stray one is ordinary text.
std::optional<char32_t> closingQuote(char32_t opening) {
    switch (opening) {
    case U'"':
        return U'"';
    case U'\'':
        return U'\'';
    case U'\u2018':
        return U'\u2019';
    case U'\u201C':
        return U'\u201D';
    default:
        return std::nullopt;
    }
}

// The offset of the first character at or after offset that matches, or the end.
template <typename Predicate>
std::size_t findCharacter(std::string_view text, std::size_t offset, Predicate matches) {
    while (offset < text.size()) {
        auto character = cf::decodeUtf8(text, offset);
        if (matches(character.codePoint)) {
            return offset;
        }
        offset += character.length;
    }
    return text.size();
}

std::string_view trimmed(std::string_view text) {
    auto start = findCharacter(text, 0, [](char32_t c) { return !isWhitespaceOrNewline(c); });
    text.remove_prefix(start);
    // Scan forward to find where the trailing white space begins.
    std::size_t end = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        auto character = cf::decodeUtf8(text, offset);
        offset += character.length;
        if (!isWhitespaceOrNewline(character.codePoint)) {
            end = offset;
        }
    }
    return text.substr(0, end);
}

} // namespace

std::string simplifiedArg(std::string_view argument) {
    if (!argument.starts_with('-')) {
        return std::string(argument);
    }
    // The leading "-" is written here because the loop drops every dash: "--ip_v6" becomes "-"
    // followed by "ipv6".
    std::string simplified = "-";
    for (char c : argument) {
        if (c != '.' && c != '-' && c != ':' && c != '_') {
            simplified += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return simplified;
}

std::vector<std::string> searchTerms(std::string_view text) {
    auto source = trimmed(text);
    std::vector<std::string> terms;
    std::size_t position = 0;
    while (position < source.size()) {
        auto character = cf::decodeUtf8(source, position);
        std::string_view term;
        // A quote counts only where a term begins: -Dx="a b" is split at the space and keeps its
        // quote marks, while "a b"c gives the term a b and then the term c.
        if (auto closing = closingQuote(character.codePoint)) {
            auto start = position + character.length;
            auto end = findCharacter(source, start, [&](char32_t c) { return c == *closing; });
            term = source.substr(start, end - start);
            // With no closing quote, end is the size of the text: the term takes the rest, and
            // there is no character left to decode and step over.
            position = end < source.size() ? end + cf::decodeUtf8(source, end).length : end;
        } else {
            auto end = findCharacter(source, position, isWhitespaceOrNewline);
            term = source.substr(position, end - position);
            position = end;
        }
        // Quoted text is trimmed as well, so a pair of quotes around nothing or around spaces
        // yields no term.
        if (auto kept = trimmed(term); !kept.empty()) {
            terms.emplace_back(kept);
        }
        position =
            findCharacter(source, position, [](char32_t c) { return !isWhitespaceOrNewline(c); });
    }
    return terms;
}

} // namespace ketrix
