/*
 * Checks how a locale identifier is cut out of a POSIX setting, how the language code is taken
 * from an identifier, and which source decides the current locale. The first two are plain
 * conversions driven by tables. The rest depend on process-wide state, the environment and the
 * chosen locale, so their fixture resets the variables before each test and the choice after it.
 */
#include "platform/foundation/Locale.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace platform::foundation {
namespace {

TEST(Locale, IdentifierFromPosixDropsCodesetAndModifier) {
    // The codeset goes before the name is judged, so "C.UTF-8" ends up empty just like "C".
    const std::pair<std::string, std::string> cases[] = {{"de_DE.UTF-8", "de_DE"},
                                                         {"de_AT@euro", "de_AT"},
                                                         {"fr_CH.ISO-8859-1@x", "fr_CH"},
                                                         {"en", "en"},
                                                         {"C", ""},
                                                         {"POSIX", ""},
                                                         {"C.UTF-8", ""},
                                                         {"", ""}};
    for (const auto& [setting, identifier] : cases) {
        EXPECT_EQ(Locale::identifierFromPosix(setting), identifier) << setting;
    }
}

TEST(Locale, LanguageCodeComesFromTheIdentifier) {
    // The code ends at an underscore, hyphen or @ and is lower-cased, so "EN_us" gives "en". An
    // empty language part, "und" and "root" name no language.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"de_DE", "de"},
        {"de_CH", "de"},
        {"de-AT", "de"},
        {"en_us", "en"},
        {"fr", "fr"},
        {"", std::nullopt},
        {"_DE", std::nullopt},
        {"EN_us", "en"},
        {"zh_Hans_CN", "zh"},
        {"es-419", "es"},
        {"de@collation=phonebook", "de"},
        {"und_DE", std::nullopt},
        {"root", std::nullopt}};
    for (const auto& [identifier, code] : cases) {
        EXPECT_EQ(Locale(identifier).languageCode(), code) << identifier;
    }
}

class CurrentLocale : public testing::Test {
protected:
    void SetUp() override {
        // The variables of the host, or of an earlier test, would otherwise decide the result.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(variable);
        }
    }
    // A choice left in place would outrank the environment in later tests.
    void TearDown() override { Locale::setCurrent(std::nullopt); }
};

TEST_F(CurrentLocale, FollowsLcAllThenLcMessagesThenLang) {
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Locale::current().identifier(), "fr_FR");
    // Lower-ranked variables stay set at each step, so a changed answer proves precedence.
    setenv("LC_MESSAGES", "de_AT.UTF-8", 1);
    EXPECT_EQ(Locale::current().identifier(), "de_AT");
    setenv("LC_ALL", "it_IT", 1);
    EXPECT_EQ(Locale::current().identifier(), "it_IT");
    setenv("LC_ALL", "", 1); // empty counts as unset
    EXPECT_EQ(Locale::current().identifier(), "de_AT");
}

TEST_F(CurrentLocale, WithoutSettingsHasNoLanguage) {
    EXPECT_EQ(Locale::current().languageCode(), std::nullopt);
}

TEST_F(CurrentLocale, ChosenLocaleWinsOverTheEnvironmentUntilCleared) {
    setenv("LANG", "fr_FR.UTF-8", 1);
    Locale::setCurrent(Locale("de_CH"));
    EXPECT_EQ(Locale::current().identifier(), "de_CH");
    // LANG is still set, so clearing the choice brings it back into effect.
    Locale::setCurrent(std::nullopt);
    EXPECT_EQ(Locale::current().identifier(), "fr_FR");
}

} // namespace
} // namespace platform::foundation
