/*
 * Checks the value types and their printed forms: numbers cut or rounded to their kind, URL text
 * accepted or refused, lenient UTF conversion, typed accessibility values and object descriptions.
 * Creation functions hand the test a reference, which it releases at the end. The description
 * tests capture printed output through a temporary file, since the functions write to a stream.
 */
#include "platform/cf/AXValue.h"
#include "platform/cf/Description.h"
#include "platform/cf/Number.h"
#include "platform/cf/String.h"
#include "platform/cf/URL.h"
#include "platform/cf/Utf.h"
#include "platform/foundation/ObjCException.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace platform::cf {
namespace {

TEST(Number, KeepsItsKindAndCutsTheValueToIt) {
    struct Case {
        NumberType type;
        std::int64_t given;
        std::int64_t kept;
    };
    // Integers keep their low bits: 300 - 256 = 44 in 8 bits, 70000 - 65536 = 4464 in 16 bits, and
    // 2^33 has nothing set in its low 32 bits, so it becomes 0.
    for (const Case& c :
         {Case{NumberType::SInt8, 300, 44}, Case{NumberType::SInt16, 70000, 4464},
          Case{NumberType::SInt32, 1LL << 33, 0}, Case{NumberType::SInt64, 1LL << 33, 1LL << 33}}) {
        Number* number = Number::create(c.type, c.given);
        EXPECT_EQ(number->int64Value(), c.kept) << static_cast<int>(c.type);
        EXPECT_FALSE(number->isFloatType());
        release(number);
    }
}

TEST(Number, Float32RoundsToTheNearestFloat) {
    Number* single = Number::create(NumberType::Float32, 0.1);
    Number* full = Number::create(NumberType::Float64, 0.1);
    EXPECT_TRUE(single->isFloatType());
    EXPECT_EQ(single->doubleValue(), static_cast<double>(0.1f));
    EXPECT_EQ(full->doubleValue(), 0.1);
    // 0.1 has no exact binary form, so the nearest float, widened back to double, differs from the
    // nearest double. Equality compares the kept values, not the number first given.
    EXPECT_FALSE(equal(single, full));
    release(single);
    release(full);
}

TEST(Number, IntegerAndFloatingNumbersOfTheSameValueAreEqual) {
    Number* integer = Number::create(NumberType::SInt32, std::int64_t{3});
    Number* floating = Number::create(NumberType::Float64, 3.0);
    EXPECT_TRUE(equal(integer, floating));
    // Equal objects must hash alike, or a hashed lookup with 3.0 could miss an entry stored under
    // 3.
    EXPECT_EQ(integer->hash(), floating->hash());
    release(integer);
    release(floating);
}

TEST(URL, AcceptsAndRejectsTextLikeThePlatform) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Percent signs need two hex digits after them, a second "#" is refused, and so are spaces,
    // angle brackets, braces, quotes and raw non-ASCII bytes. Relative and empty text pass.
    for (const Case& c :
         {Case{"https://example.org/a/b?q=1&r=%20#top", true},
          Case{"mailto:someone@example.org", true}, Case{"relative/path", true},
          Case{"http://[::1]:8080/", true}, Case{"", true}, Case{"http://example.org/a b", false},
          Case{"http://x/%2", false}, Case{"http://x/%zz", false}, Case{"http://x/#a#b", false},
          Case{"http://x/<tag>", false}, Case{"http://x/{}", false},
          Case{"http://x/\xc3\xa4", false}, Case{"http://x/\"q\"", false}}) {
        String* text = String::createWithUtf8(c.text);
        URL* url = URL::createWithString(*text);
        EXPECT_EQ(url != nullptr, c.accepted) << c.text;
        if (url) {
            // The text comes back as given; the escape "%20", for example, is not decoded.
            EXPECT_EQ(url->string().utf8(), c.text);
            release(url);
        }
        release(text);
    }
}

TEST(Utf, RoundTripsEveryPlaneAndReplacesMalformedInput) {
    const std::u16string text = u"a\u00e4\u20ac\U0001F600";
    EXPECT_EQ(toUtf16(toUtf8(text)), text);
    EXPECT_EQ(toUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(toUtf16("a\xC3"), u"a\uFFFD");
    // The number of replacements follows the decoder's lengths: C0 and AF are bad one by one and
    // give two, while the encoded surrogate ED A0 80 is a single three-byte sequence and gives
    // one.
    EXPECT_EQ(toUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");
    EXPECT_EQ(toUtf16("\xED\xA0\x80"), u"\uFFFD");
}

TEST(AXValue, ReportsTheTypeOfItsContent) {
    AXValue* rect = AXValue::create(CGRect{{1, 2}, {3, 4}});
    AXValue* error = AXValue::create(AXError{-25201});
    EXPECT_EQ(rect->type(), AXValueType::Rect);
    EXPECT_EQ(rect->get<CGRect>(), (CGRect{{1, 2}, {3, 4}}));
    // Asking for another type than the stored one yields no value instead of a reinterpreted
    // rectangle.
    EXPECT_FALSE(rect->get<CGPoint>());
    EXPECT_EQ(error->type(), AXValueType::Error);
    release(rect);
    release(error);
}

// Runs a print function against a temporary file and returns what it wrote. The rewind is required
// between writing and reading the same stream, and it also moves back to the first byte.
std::string printed(void (*print)(Object*, std::FILE*), Object* object) {
    std::FILE* out = std::tmpfile();
    print(object, out);
    std::rewind(out);
    std::string text;
    // The character stays an int until it has been compared with EOF; as a char, the byte 0xFF
    // could be mistaken for the end.
    for (int c; (c = std::fgetc(out)) != EOF;) {
        text += static_cast<char>(c);
    }
    std::fclose(out);
    return text;
}

TEST(Description, ShowsStringsByContentsAndOtherObjectsByDescription) {
    String* string = String::createWithUtf8("hello");
    Number* number = Number::create(NumberType::SInt64, std::int64_t{42});
    EXPECT_EQ(printed(&show, string), "hello\n");
    EXPECT_NE(printed(&show, number).find("value = +42, type = kCFNumberSInt64Type"),
              std::string::npos);
    EXPECT_NE(printed(&showStr, string).find("Length 5"), std::string::npos);
    // The description is a new reference owned by the caller, hence its own release below.
    String* description = copyDescription(string);
    EXPECT_NE(description->utf8().find("{contents = \"hello\"}"), std::string::npos);
    release(description);
    release(string);
    release(number);
}

TEST(Description, RaisesForNullAndForANonStringInShowStr) {
    Number* number = Number::create(NumberType::SInt8, std::int64_t{1});
    EXPECT_THROW(copyDescription(nullptr), ObjCException);
    EXPECT_THROW(show(nullptr), ObjCException);
    // A try block instead of EXPECT_THROW, because the name and reason of the exception are
    // checked too. ADD_FAILURE covers the case where nothing is thrown.
    try {
        showStr(number);
        ADD_FAILURE() << "showStr accepted a number";
    } catch (const ObjCException& e) {
        EXPECT_EQ(e.name(), "NSInvalidArgumentException");
        EXPECT_NE(e.reason().find("is not a CFString"), std::string::npos) << e.reason();
    }
    release(number);
}

} // namespace
} // namespace platform::cf
