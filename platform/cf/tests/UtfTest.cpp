/*
 * Checks the codec from three sides: validating whole byte strings, decoding a single character
 * with its reported length, and the strict conversion from UTF-16. The lenient conversions, which
 * replace what these checks reject, are exercised with the value types.
 */
#include "platform/cf/Utf.h"

#include <gtest/gtest.h>

namespace platform::cf {
namespace {

TEST(Utf, AcceptsOnlyWellFormedSequences) {
    using namespace std::string_literals;
    // The "s" suffix keeps the bytes after the embedded NUL; a plain literal would end at "a" and
    // test nothing new.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ascii", true},
        {"a\0b"s, true},
        {"\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true}, // U+FFFF and U+10FFFF
        {"\xC3", false},                        // cut short
        {"\xE2\x82", false},
        {"\x80", false},             // continuation without a lead
        {"\xC0\x80", false},         // overlong NUL
        {"\xC1\xBF", false},         // overlong
        {"\xE0\x9F\xBF", false},     // overlong three-byte form
        {"\xF0\x8F\xBF\xBF", false}, // overlong four-byte form
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xE2\x28\xA1", false}, // bad continuation
    };
    for (const auto& [bytes, valid] : cases) {
        EXPECT_EQ(isValidUtf8(bytes), valid) << testing::PrintToString(bytes);
    }
}

TEST(Utf, DecodesOneCharacterAndSaysHowFarItReached) {
    struct Case {
        std::string_view bytes;
        Utf8Character expected;
    };
    // The length tells a caller where to resume. C0 can lead no valid sequence, so it counts as 1
    // and the byte after it is read afresh, while E0 80 A0 is consumed as one bad sequence of 3.
    // The last case shows why wellFormed is needed: a real U+FFFD has the same code point as a
    // failure.
    const Case cases[] = {
        {"a", {U'a', 1, true}},
        {"\xE2\x82\xAC!", {U'\u20AC', 3, true}},
        {"\xF0\x9F\x98\x80", {U'\U0001F600', 4, true}},
        {"\xC0\xA0", {replacementCharacter, 1, false}},     // overlong lead
        {"\xE0\x80\xA0", {replacementCharacter, 3, false}}, // overlong three-byte form
        {"\xE2\x82", {replacementCharacter, 2, false}},     // cut short
        {"\xE2(", {replacementCharacter, 1, false}},        // not a continuation
        {"\xEF\xBF\xBD", {replacementCharacter, 3, true}},  // a real U+FFFD
    };
    for (const auto& [bytes, expected] : cases) {
        const auto decoded = decodeUtf8(bytes, 0);
        EXPECT_EQ(decoded.codePoint, expected.codePoint) << testing::PrintToString(bytes);
        EXPECT_EQ(decoded.length, expected.length) << testing::PrintToString(bytes);
        EXPECT_EQ(decoded.wellFormed, expected.wellFormed) << testing::PrintToString(bytes);
    }
}

TEST(Utf, ConvertsUtf16AndRefusesUnpairedSurrogates) {
    // U+1F600 arrives as the pair D83D DE00 and must leave as the four bytes F0 9F 98 80, not as
    // two three-byte forms.
    EXPECT_EQ(utf8FromUtf16(u"\u00FC\u20AC\U0001F600"), "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");
    // Empty input is a success holding an empty string, distinct from the missing value that
    // reports an error.
    EXPECT_EQ(utf8FromUtf16(u""), "");
    // A high half at the end, a low half alone, a high half followed by a letter, and both halves
    // in the wrong order.
    const std::u16string unpaired[] = {{char16_t(0xD83D)},
                                       {char16_t(0xDE00)},
                                       {char16_t(0xD83D), u'a'},
                                       {u'a', char16_t(0xDE00), char16_t(0xD83D)}};
    for (const auto& units : unpaired) {
        EXPECT_FALSE(utf8FromUtf16(units)) << units.size();
    }
}

} // namespace
} // namespace platform::cf
