/*
 * Checks the parsing of strings tables and the lookup of localized strings in a bundle that uses
 * them. Two parameterized suites feed bytes straight to the parser, one comparing a value and one
 * the file and line named in the error. The remaining tests write tables into language folders
 * below a temporary root and ask a Bundle, whose search order depends on the current locale. That
 * locale is process-wide, so tests that choose one clear it again.
 */
#include "platform/foundation/StringsTable.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "testsupport/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::foundation::Bundle;
using platform::foundation::Locale;
using platform::foundation::StringsTable;

namespace {

// The literal's bytes, embedded NULs included.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
    // N counts the terminating NUL, hence N - 1. Without an explicit length the string would end
    // at the first embedded NUL, which UTF-16 text has after each ASCII letter or before it.
    return std::string(literal, N - 1);
}

struct ParseCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and contain
    // no spaces or punctuation.
    const char* name;
    std::string bytes;
    std::string key;
    std::string expected;
};

class StringsTableParse : public testing::TestWithParam<ParseCase> {};

TEST_P(StringsTableParse, ReadsTheValueOfTheKey) {
    auto table = StringsTable::parse(GetParam().bytes, "Test.strings");
    EXPECT_EQ(table.string(GetParam().key), GetParam().expected);
}

// Results are UTF-8 whatever the input encoding: the UTF-16 unit 00FC comes back as C3 BC in
// either byte order. In the escapes, \101 is octal for 65, the letter A, and the pair D83D DE00
// combines into the single code point 1F600, stored as four bytes.
INSTANTIATE_TEST_SUITE_P(
    Formats, StringsTableParse,
    testing::Values(
        ParseCase{"Quoted", "\"Hello\" = \"Hallo\";", "Hello", "Hallo"},
        ParseCase{
            "CommentsAround",
            "/* greeting\n on two lines */\n// line comment\n\"a\" = /* inner */ \"b\"; // end",
            "a", "b"},
        ParseCase{"Escapes", R"("k" = "tab\tnl\nquote\" back\\ \U00e4 \u20AC \101";)", "k",
                  "tab\tnl\nquote\" back\\ \xC3\xA4 \xE2\x82\xAC A"},
        ParseCase{"SurrogatePairEscape", R"("k" = "\UD83D\UDE00";)", "k", "\xF0\x9F\x98\x80"},
        ParseCase{"UnquotedWords", "JRExLoadError = Java_runtime-1.0;", "JRExLoadError",
                  "Java_runtime-1.0"},
        ParseCase{"KeyOnlyStandsForItself", "\"Alone\";", "Alone", "Alone"},
        ParseCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF\"k\" = \"\xC3\xBC\";", "k", "\xC3\xBC"},
        ParseCase{"Utf16LittleEndian", bytes("\xFF\xFE\"\0k\0\"\0=\0\"\0\xFC\0\"\0;\0"), "k",
                  "\xC3\xBC"},
        ParseCase{"Utf16BigEndian", bytes("\xFE\xFF\0\"\0k\0\"\0=\0\"\0\xFC\0\"\0;"), "k",
                  "\xC3\xBC"},
        ParseCase{"LaterDuplicateWins", "\"k\" = \"1\";\n\"k\" = \"2\";", "k", "2"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct ErrorCase {
    const char* name;
    std::string bytes;
    int line;
};

class StringsTableSyntaxError : public testing::TestWithParam<ErrorCase> {};

TEST_P(StringsTableSyntaxError, NamesFileAndLine) {
    // A plain try block is used because the caught error's line and message are both examined.
    try {
        StringsTable::parse(GetParam().bytes, "Broken.strings");
        FAIL() << "no syntax error";
    } catch (const StringsTable::SyntaxError& error) {
        EXPECT_EQ(error.line(), GetParam().line);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with file and line.
        EXPECT_EQ(std::string(error.what())
                      .rfind("Broken.strings:" + std::to_string(GetParam().line) + ": ", 0),
                  0u)
            << error.what();
    }
}

// The encoding faults: DC00 is the second half of a surrogate pair without its first, C3 announces
// a further byte that a quote cannot be, and the last input has three bytes after the byte order
// mark, which is no whole number of UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Faults, StringsTableSyntaxError,
    testing::Values(ErrorCase{"MissingSemicolon", "\"a\" = \"b\";\n\"c\" = \"d\"\n", 3},
                    ErrorCase{"MissingEquals", "\n\n\"a\" \"b\";", 3},
                    ErrorCase{"UnterminatedString", "\"a\" = \"b;\n\n", 1},
                    ErrorCase{"UnterminatedComment", "\"a\" = \"b\";\n/* open", 2},
                    ErrorCase{"StrayCharacter", "\"a\" = \"b\";\n\"c\" = {};", 2},
                    ErrorCase{"ShortUnicodeEscape", "\"a\" = \"\\U12\";", 1},
                    ErrorCase{"LoneSurrogate", "\"a\" = \"\\UDC00\";", 1},
                    ErrorCase{"InvalidUtf8", "\"a\" = \"\xC3\";", 1},
                    ErrorCase{"OddUtf16Length", bytes("\xFF\xFE\"\0k"), 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class StringsTableFiles : public testing::Test {
protected:
    void SetUp() override {
        root_ = folder_.path();
        setenv("LANG", "de_DE.UTF-8", 1);
        // LC_ALL and LC_MESSAGES outrank LANG, so either one would defeat the German setting
        // above.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
    }

    // Creates the language folder as needed. Writing the same path again replaces the text, which
    // the caching test relies on.
    void write(const std::filesystem::path& relative, const std::string& text) {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

    testsupport::TemporaryFolder folder_{"strings-table"};

    std::filesystem::path root_;
};

TEST_F(StringsTableFiles, BrokenFileIsReportedAndTreatedAsAbsent) {
    write("Broken.strings", "\"a\" = \"b\";\n\"c\" = ;\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StringsTable::load(root_ / "Broken.strings").has_value());
    auto message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("Broken.strings:2:"), std::string::npos) << message;
    EXPECT_FALSE(StringsTable::load(root_ / "Missing.strings").has_value());
}

TEST_F(StringsTableFiles, LocalizedStringPrefersUserLanguageThenEnglishThenKey) {
    write("de.lproj/Localizable.strings", "\"Greeting\" = \"Hallo\";");
    write("en.lproj/Localizable.strings", "\"Greeting\" = \"Hello\"; \"Farewell\" = \"Bye\";");
    Bundle bundle(root_);
    EXPECT_EQ(bundle.localizedString("Greeting"), "Hallo");
    // The German table exists but lacks this key, so the search goes on per key, not per file.
    EXPECT_EQ(bundle.localizedString("Farewell"), "Bye");
    EXPECT_EQ(bundle.localizedString("Unknown"), "Unknown");
    // A caller's fallback takes the place of the key when no table has an entry.
    EXPECT_EQ(bundle.localizedString("Unknown", "Fallback"), "Fallback");
}

TEST_F(StringsTableFiles, LocaleChosenAtStartOverridesTheEnvironment) {
    write("de.lproj/Localizable.strings", "\"Greeting\" = \"Hallo\";");
    write("en.lproj/Localizable.strings", "\"Greeting\" = \"Hello\";");
    setenv("LANG", "en_US.UTF-8", 1);
    // There is no de_AT folder, so the lookup settles on the language folder de.lproj, against an
    // environment that asks for English.
    Locale::setCurrent(Locale("de_AT"));
    auto greeting = Bundle(root_).localizedString("Greeting");
    Locale::setCurrent(std::nullopt);
    EXPECT_EQ(greeting, "Hallo");
}

TEST_F(StringsTableFiles, BrokenTableFallsBackToTheNextLanguage) {
    // Without the semicolon the whole German table is unusable, and the English one answers.
    write("de.lproj/Localizable.strings", "\"Greeting\" = \"Hallo\"");
    write("en.lproj/Localizable.strings", "\"Greeting\" = \"Hello\";");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Bundle(root_).localizedString("Greeting"), "Hello");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Localizable.strings:1:"),
              std::string::npos);
}

TEST_F(StringsTableFiles, LocaleFolderThenLanguageThenEnglishThenTopLevel) {
    // Each key sits in two neighbouring steps of the search, or only in the last, so each answer
    // shows which step won: Greeting the Swiss folder, Car the German one, Tyre the English one
    // and Wheel the top level.
    write("de_CH.lproj/Localizable.strings", "\"Greeting\" = \"Grüezi\";");
    write("de.lproj/Localizable.strings", "\"Greeting\" = \"Hallo\"; \"Car\" = \"Auto\";");
    write("en.lproj/Localizable.strings", "\"Car\" = \"Car\"; \"Tyre\" = \"Tyre\";");
    write("Localizable.strings", "\"Tyre\" = \"top\"; \"Wheel\" = \"Rad\";");
    const Bundle bundle(root_);
    Locale::setCurrent(Locale("de_CH"));
    const std::vector<std::string> swiss = {
        bundle.localizedString("Greeting"), bundle.localizedString("Car"),
        bundle.localizedString("Tyre"), bundle.localizedString("Wheel")};
    // No French folder exists, so Car must come from English, not from the German table used a
    // moment ago.
    Locale::setCurrent(Locale("fr_FR"));
    const std::string french = bundle.localizedString("Car");
    Locale::setCurrent(std::nullopt);
    EXPECT_EQ(swiss, (std::vector<std::string>{"Grüezi", "Auto", "Tyre", "Rad"}));
    EXPECT_EQ(french, "Car") << "the same bundle follows a change of locale";
}

TEST_F(StringsTableFiles, EachTableIsReadOncePerBundleAndItsCopies) {
    write("de.lproj/Localizable.strings", "\"Greeting\" = \"Hallo\";");
    const Bundle bundle(root_);
    // This lookup has to come before the file is rewritten, since it is what loads the table.
    EXPECT_EQ(bundle.localizedString("Greeting"), "Hallo");
    write("de.lproj/Localizable.strings", "\"Greeting\" = \"Servus\";");
    // Copied after the rewrite, yet it still answers with the old text, because copies share the
    // tables already loaded. Only a newly built bundle sees the new text.
    const Bundle copy = bundle;
    EXPECT_EQ(bundle.localizedString("Greeting"), "Hallo");
    EXPECT_EQ(copy.localizedString("Greeting"), "Hallo");
    EXPECT_EQ(Bundle(root_).localizedString("Greeting"), "Servus");
}

TEST_F(StringsTableFiles, BrokenTableIsReportedOnlyOnce) {
    write("de.lproj/Localizable.strings", "\"Greeting\" = \"Hallo\"");
    const Bundle bundle(root_);
    testing::internal::CaptureStderr();
    bundle.localizedString("Greeting");
    // A second key makes the bundle consult the broken table again, which must not parse and
    // report it anew.
    bundle.localizedString("Farewell");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Localizable.strings:1:"), std::string::npos) << errors;
    // The first and the last occurrence being at the same place means there is exactly one report.
    EXPECT_EQ(errors.find("Localizable.strings:1:"), errors.rfind("Localizable.strings:1:"))
        << errors;
}

} // namespace
