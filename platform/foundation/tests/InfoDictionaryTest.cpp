/*
 * Parses property lists held in memory, as XML and as binary, and checks what the typed reads
 * return. A read gives a value only when the key holds exactly the type asked for, down to the
 * elements of an array or dictionary; otherwise it gives nothing, and contains tells a wrong type
 * from a missing key. Input that is no dictionary property list at all raises ReadError instead.
 * Two tests share one XML text, while the others bring their own.
 */
#include "platform/foundation/InfoDictionary.h"

#include <gtest/gtest.h>

using platform::foundation::InfoDictionary;

namespace {

// Holds both the well-typed entries and the deliberately mistyped ones: WrongArray and
// WrongDictionary are containers of the right kind with one element that is not a string. A change
// here affects both tests that parse it.
const char* const xmlPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>CFBundleName</key><string>Demo &amp; Co</string>
    <key>JREPreferred</key><true/>
    <key>JVMOptions</key><array><string>-Xmx1g</string><string>-Dname=ä</string></array>
    <key>JVMDefaultOptions</key><dict><key>z</key><string>-Dz</string><key>a</key><string>-Da</string></dict>
    <key>JVMRunPrivileged</key><false/>
    <key>WrongArray</key><array><string>x</string><integer>1</integer></array>
    <key>WrongDictionary</key><dict><key>a</key><array/></dict>
    <key>Number</key><integer>7</integer>
    <key>Nested</key><array><array><dict/></array></array>
</dict>
</plist>)";

TEST(InfoDictionary, ReadsTypedValuesFromXml) {
    auto info = InfoDictionary::parse(xmlPlist);
    EXPECT_EQ(info.string("CFBundleName"), "Demo & Co");
    EXPECT_EQ(info.boolean("JREPreferred"), true);
    EXPECT_EQ(info.boolean("JVMRunPrivileged"), false);
    EXPECT_EQ(info.stringArray("JVMOptions"), (std::vector<std::string>{"-Xmx1g", "-Dname=ä"}));
    // The pairs are compared in document order, z before a, so a reader that sorted its keys would
    // fail here.
    EXPECT_EQ(info.stringDictionary("JVMDefaultOptions"),
              (InfoDictionary::StringPairs{{"z", "-Dz"}, {"a", "-Da"}}));
}

TEST(InfoDictionary, ReadsNestedDictionariesAndArraysOfThem) {
    auto info = InfoDictionary::parse(R"(<plist version="1.0"><dict>
        <key>Manifest</key><dict>
            <key>Roles</key><dict>
                <key>main</key><array>
                    <dict><key>Name</key><string>First</string><key>Flag</key><true/></dict>
                    <dict><key>Name</key><string>Second</string></dict>
                </array>
                <key>mixed</key><array><dict/><string>not a dictionary</string></array>
            </dict>
        </dict>
    </dict></plist>)");
    auto roles = info.dictionary("Manifest").value().dictionary("Roles");
    // Stops the test when the dictionary is absent, since the lines below dereference it.
    ASSERT_TRUE(roles);
    EXPECT_EQ(roles->keys(), (std::vector<std::string>{"main", "mixed"}));
    auto main = roles->dictionaryArray("main").value();
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].string("Name"), "First");
    EXPECT_EQ(main[0].boolean("Flag"), true);
    EXPECT_EQ(main[1].string("Name"), "Second");
    // One element that is not a dictionary makes the whole array read as absent, rather than being
    // skipped.
    EXPECT_FALSE(roles->dictionaryArray("mixed"));
    // The container itself must match too: Manifest is a dictionary, not an array, and main is an
    // array, not a dictionary.
    EXPECT_FALSE(info.dictionaryArray("Manifest"));
    EXPECT_FALSE(roles->stringDictionary("main"));
}

TEST(InfoDictionary, ValueOfAnotherTypeReadsAsAbsentButIsPresent) {
    auto info = InfoDictionary::parse(xmlPlist);
    EXPECT_FALSE(info.string("JREPreferred"));
    EXPECT_FALSE(info.boolean("CFBundleName"));
    // The valid "x" in the array is not returned on its own; the integer beside it voids the whole
    // read.
    EXPECT_FALSE(info.stringArray("WrongArray"));
    EXPECT_FALSE(info.stringDictionary("WrongDictionary"));
    EXPECT_FALSE(info.string("Number"));
    EXPECT_FALSE(info.stringArray("Nested"));
    EXPECT_TRUE(info.contains("Number"));
    EXPECT_FALSE(info.contains("Missing"));
}

TEST(InfoDictionary, ReadsBinaryPropertyLists) {
    const std::string hex =
        "62706c6973743030d4010203040506090a5c434642756e646c654e616d655a4a564d4f7074696f6e735c4a52"
        "455072656665727265645f10114a564d44656661756c744f7074696f6e735444656d6fa20708562d586d7831"
        "6765002d004400e4003d003109d20b0c0d0e51625161532d4462532d446108111e29364a4f525964656a6c6e"
        "720000000000000101000000000000000f00000000000000000000000000000076";
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // Two hex digits make one byte, so "62" gives 0x62; the text needs an even number of
        // digits.
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    auto info = InfoDictionary::parse(bytes);
    EXPECT_EQ(info.string("CFBundleName"), "Demo");
    // The non-ASCII letter has to come out as UTF-8 from the binary form, just as it does from
    // XML.
    EXPECT_EQ(info.stringArray("JVMOptions"), (std::vector<std::string>{"-Xmx1g", "-Dä=1"}));
    EXPECT_EQ(info.boolean("JREPreferred"), true);
    // Keys keep their stored order in the binary form too, b before a.
    EXPECT_EQ(info.stringDictionary("JVMDefaultOptions"),
              (InfoDictionary::StringPairs{{"b", "-Db"}, {"a", "-Da"}}));
}

TEST(InfoDictionary, StringWithANulInsideReadsAsAbsent) {
    using namespace std::string_literals;
    // The s suffix applies to the whole joined literal and keeps its length; as a plain C string
    // the text would end at the first NUL, inside the first value.
    auto xml = "<plist version=\"1.0\"><dict><key>JVMMainClassName</key><string>a\0b</string>"
               "<key>JVMOptions</key><array><string>x\0</string></array>"
               "<key>CFBundleName</key><string>Fine</string></dict></plist>"s;
    auto info = InfoDictionary::parse(xml);
    EXPECT_FALSE(info.string("JVMMainClassName"));
    // The only element holds a NUL, and that makes the whole array read as absent.
    EXPECT_FALSE(info.stringArray("JVMOptions"));
    // The fault stays with the values concerned: the parse succeeds and other keys still read
    // normally.
    EXPECT_EQ(info.string("CFBundleName"), "Fine");
}

// Found by fuzzing: a binary property list whose dictionary key holds a NUL made libplist abort.
TEST(InfoDictionary, BinaryKeyWithANulIsRejectedNotACrash) {
    const std::string hex =
        "62706c6973743030d501020304050607080d105c434642756e646c654e616d655c4a52455072656665727265"
        "645f10114a564d44656661756c744f7074696f6e735a4a560300000030a11173514e5444652d6f6ad2090a0b"
        "0c51615162532d4461532d4462a20e0f562d586d78316765002d0044e4003d000031a111a112d11314517810"
        "010813202d414c4e5354385b5d6165686f327c7e818300000000000001010000000000000015000000000000"
        "00000000000000000085";
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    // A NUL in a key fails the whole parse, whereas one in a value only makes that value read as
    // absent.
    EXPECT_THROW(InfoDictionary::parse(bytes), InfoDictionary::ReadError);
}

TEST(InfoDictionary, RejectsWhatIsNotADictionaryPropertyList) {
    // The cases run from empty input through plain text and truncated XML and binary data to a
    // well-formed list whose top level is an array.
    for (const std::string bytes :
         {"", "not a plist", "<plist><dict><key>a</key>", "bplist00\x01\x02",
          "<plist version=\"1.0\"><array><string>a</string></array></plist>"}) {
        EXPECT_THROW(InfoDictionary::parse(bytes), InfoDictionary::ReadError) << bytes;
    }
    // A file that cannot be read raises the same error type as malformed content, so a caller
    // needs one handler for both.
    EXPECT_THROW(InfoDictionary::load("/nonexistent/Info.plist"), InfoDictionary::ReadError);
}

} // namespace
