/*
 * Loads a .strings file into a map from key to text. The bytes are first decoded to UTF-8, then a
 * hand-written parser goes over them once, character by character, and fills the map. A fault ends
 * the parse with a SyntaxError; parse lets it out to the caller, while load turns it into a
 * message and no table, so a faulty file never gives half its entries.
 */
#include "platform/foundation/StringsTable.h"

#include "platform/cf/Utf.h"
#include "platform/foundation/WholeFile.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace platform::foundation {

namespace {

bool hasPrefix(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// The text as UTF-8, from UTF-8 (with or without a byte-order mark) or UTF-16 with one.
std::optional<std::string> decodeText(std::string_view bytes) {
    bool littleEndian = hasPrefix(bytes, "\xFF\xFE");
    if (littleEndian || hasPrefix(bytes, "\xFE\xFF")) {
        bytes.remove_prefix(2);
        // An odd byte count leaves half a code unit, so the text is refused.
        if (bytes.size() % 2 != 0) {
            return std::nullopt;
        }
        std::u16string units(bytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i) {
            auto first = static_cast<unsigned char>(bytes[2 * i]);
            auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
            // With the little-endian mark the bytes 41 00 give 0x0041; with the big-endian one 00
            // 41 does.
            units[i] = littleEndian ? static_cast<char16_t>(first | (second << 8))
                                    : static_cast<char16_t>((first << 8) | second);
        }
        return cf::utf8FromUtf16(units);
    }
    if (hasPrefix(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    if (!cf::isValidUtf8(bytes)) {
        return std::nullopt;
    }
    return std::string(bytes);
}

// One pass over decoded text. Every character is taken through advance, which keeps line_ right
// for error messages. The parser only refers to the text and the file name, so both must outlive
// it.
class Parser {
public:
    Parser(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName) {}

    // An empty text, or one with only comments, gives an empty table rather than a fault.
    std::map<std::string, std::string, std::less<>> entries() {
        std::map<std::string, std::string, std::less<>> result;
        while (skipSpaceAndComments()) {
            std::string key = token();
            skipSpaceAndComments();
            // The short form "Yes"; has no value, and the key serves as its own text.
            std::string value = key;
            if (!consume(';')) {
                expect('=');
                skipSpaceAndComments();
                value = token();
                skipSpaceAndComments();
                expect(';');
            }
            // When a key occurs twice, the later value wins.
            result.insert_or_assign(std::move(key), std::move(value));
        }
        return result;
    }

private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw StringsTable::SyntaxError(fileName_, line_, problem);
    }

    bool atEnd() const { return position_ >= text_.size(); }
    // Neither peek nor advance checks bounds; callers test atEnd first or know that a character is
    // left.
    char peek() const { return text_[position_]; }

    char advance() {
        char c = text_[position_++];
        if (c == '\n') {
            ++line_;
        }
        return c;
    }

    bool consume(char expected) {
        if (!atEnd() && peek() == expected) {
            advance();
            return true;
        }
        return false;
    }

    void expect(char expected) {
        if (!consume(expected)) {
            fail(std::string("expected '") + expected + "'");
        }
    }

    // Skips white space and comments; false at the end of the text.
    bool skipSpaceAndComments() {
        while (!atEnd()) {
            char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                advance();
            } else if (text_.substr(position_, 2) == "//") {
                while (!atEnd() && peek() != '\n') {
                    advance();
                }
            } else if (text_.substr(position_, 2) == "/*") {
                int openedOnLine = line_;
                auto end = text_.find("*/", position_ + 2);
                if (end == std::string_view::npos) {
                    line_ = openedOnLine;
                    fail("unterminated comment");
                }
                // Stepping instead of jumping to the end counts the line breaks inside the
                // comment.
                while (position_ < end + 2) {
                    advance();
                }
            } else {
                return true;
            }
        }
        return false;
    }

    // "/" belongs to unquoted words, so comments are seen only between tokens: a//b is a single
    // word.
    static bool isUnquotedChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
    }

    std::string token() {
        if (atEnd()) {
            fail("unexpected end of file");
        }
        if (consume('"')) {
            return quotedRest();
        }
        std::string word;
        while (!atEnd() && isUnquotedChar(peek())) {
            word += advance();
        }
        if (word.empty()) {
            fail(std::string("unexpected character '") + peek() + "'");
        }
        return word;
    }

    std::string quotedRest() {
        int openedOnLine = line_;
        std::string text;
        while (true) {
            if (atEnd()) {
                // The scan has run to the end of the text; going back to the opening quote's line
                // points at the string that was never closed.
                line_ = openedOnLine;
                fail("unterminated string");
            }
            char c = advance();
            if (c == '"') {
                return text;
            }
            if (c != '\\') {
                text += c;
            } else {
                escape(text);
            }
        }
    }

    // Called after the backslash has been taken; appends the character that the escape stands for.
    void escape(std::string& text) {
        if (atEnd()) {
            fail("unterminated string");
        }
        char c = advance();
        switch (c) {
        case 'n':
            text += '\n';
            return;
        case 't':
            text += '\t';
            return;
        case 'r':
            text += '\r';
            return;
        case 'a':
            text += '\a';
            return;
        case 'b':
            text += '\b';
            return;
        case 'f':
            text += '\f';
            return;
        case 'v':
            text += '\v';
            return;
        case 'U':
        case 'u':
            cf::appendUtf8(text, unicodeEscape());
            return;
        default:
            break;
        }
        if (c >= '0' && c <= '7') {
            unsigned value = static_cast<unsigned>(c - '0');
            // Takes at most three octal digits: "\101" is 1, then 8, then 65, the letter A, and in
            // "\1012" the 2 is ordinary text.
            for (int digits = 1; digits < 3 && !atEnd() && peek() >= '0' && peek() <= '7';
                 ++digits) {
                value = value * 8 + static_cast<unsigned>(advance() - '0');
            }
            // The value is a code point, not a raw byte, so "\351" is meant as U+00E9 and not as
            // the single byte E9.
            cf::appendUtf8(text, value);
            return;
        }
        text += c; // \" \\ \' and any other character stand for themselves
    }

    // Exactly four digits are read, so "\U0041B" is the letter A followed by an ordinary B.
    char32_t hexQuad() {
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            if (atEnd() || !std::isxdigit(static_cast<unsigned char>(peek()))) {
                fail("\\U needs four hexadecimal digits");
            }
            auto digit = static_cast<unsigned char>(advance());
            value = value * 16 + static_cast<char32_t>(std::isdigit(digit)
                                                           ? digit - '0'
                                                           : std::tolower(digit) - 'a' + 10);
        }
        return value;
    }

    // Code points above 0xFFFF are written as two escapes, a surrogate pair. For \UD83D\UDE00 the
    // halves give 0x3D and 0x200, and 0x10000 + 0xF400 + 0x200 is 0x1F600. A half without its
    // partner is a fault, since it has no valid UTF-8 form.
    char32_t unicodeEscape() {
        char32_t unit = hexQuad();
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            fail("\\U escape holds a lone low surrogate");
        }
        if (unit < 0xD800 || unit > 0xDBFF) {
            return unit;
        }
        if (text_.substr(position_, 2) != "\\U" && text_.substr(position_, 2) != "\\u") {
            fail("\\U escape holds a high surrogate without its low half");
        }
        advance();
        advance();
        char32_t low = hexQuad();
        if (low < 0xDC00 || low > 0xDFFF) {
            fail("\\U escape holds a high surrogate without its low half");
        }
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }

    std::string_view text_;
    const std::string& fileName_;
    std::size_t position_ = 0;
    int line_ = 1;
};

} // namespace

// The message has the form "file:line: problem", which load prints as it is.
StringsTable::SyntaxError::SyntaxError(const std::string& fileName, int line,
                                       const std::string& problem)
    : std::runtime_error(fileName + ":" + std::to_string(line) + ": " + problem), line_(line) {}

StringsTable StringsTable::parse(std::string_view bytes, const std::string& fileName) {
    auto text = decodeText(bytes);
    if (!text) {
        throw SyntaxError(fileName, 1, "not valid UTF-8, nor UTF-16 with a byte-order mark");
    }
    StringsTable table;
    table.entries_ = Parser(*text, fileName).entries();
    return table;
}

std::optional<StringsTable> StringsTable::load(const std::filesystem::path& file) {
    std::error_code readError;
    const auto bytes = readWholeFile(file, readError);
    if (!bytes) {
        // A missing file is passed over in silence, because LocalizedStringTables tries a file in
        // several folders and need not find it in each.
        if (readError != std::errc::no_such_file_or_directory) {
            std::cerr << file.string() << ": cannot be read (" << readError.message()
                      << "); the table is ignored\n";
        }
        return std::nullopt;
    }
    try {
        return parse(*bytes, file.string());
    } catch (const SyntaxError& error) {
        std::cerr << error.what() << " (the table is ignored)\n";
        return std::nullopt;
    }
}

// The map's transparent comparison finds the view without building a std::string.
std::optional<std::string> StringsTable::string(std::string_view key) const {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace platform::foundation
