/*
 * Checks how the configuration reads language identifiers, chooses its starting language and is
 * shared between threads, and how prices are written in each language. The shared configuration is
 * created once per process, so its starting values can be tested only in a child process.
 */
#include "configurator/Model/AppConfig.h"

#include "configurator/Model/PriceFormatter.h"
#include "platform/foundation/Locale.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using Language = AppConfig::Language;

TEST(AppConfig, LanguageRawValuesAreExactAndCaseSensitive) {
    EXPECT_EQ(AppConfig::languageFromRawValue("en_us"), Language::EN);
    EXPECT_EQ(AppConfig::languageFromRawValue("de_DE"), Language::DE);
    // The two raw values differ in their casing: "en_us" is all lower case but "de_DE" is not. The
    // usual spelling "en_US" is therefore rejected.
    for (const char* text : {"en_US", "EN_US", "de_de", "DE_DE", "de", "", "de_DE "}) {
        EXPECT_EQ(AppConfig::languageFromRawValue(text), std::nullopt) << text;
    }
    EXPECT_EQ(AppConfig::rawValue(Language::DE), "de_DE");
    EXPECT_EQ(AppConfig::rawValue(Language::EN), "en_us");
}

TEST(AppConfig, EveryGermanLocaleStartsInGermanAndEveryOtherInEnglish) {
    // The language part decides, not the region: de_CH starts in German, while dsb_DE starts in
    // English despite its DE region.
    const std::pair<const char*, Language> cases[] = {
        {"de_DE", Language::DE}, {"de_AT", Language::DE}, {"de_CH", Language::DE},
        {"de", Language::DE},    {"fr_FR", Language::EN}, {"en_GB", Language::EN},
        {"", Language::EN},      {"dsb_DE", Language::EN}};
    for (const auto& [identifier, language] : cases) {
        EXPECT_EQ(AppConfig::initialLanguage(platform::foundation::Locale(identifier)), language)
            << identifier;
    }
}

TEST(AppConfig, SharedIsCreatedOnceEvenWhenThreadsRace) {
    // All eight slots exist before the first thread starts, so the vector never moves and each
    // thread writes its own element without a lock.
    std::vector<AppConfig*> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] { slot = &AppConfig::shared(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (auto* config : seen) {
        EXPECT_EQ(config, &AppConfig::shared());
    }
}

// In a fresh process, so that the configuration is created under the test's locale.
TEST(AppConfigDeathTest, SharedTakesItsLanguageFromTheDeviceLocaleAndStartsWithSwitchesOff) {
    // This style runs the test program again for the child, which therefore does not inherit a
    // configuration that an earlier test created.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto startsWith = [](const char* locale, Language expected) {
        setenv("LC_ALL", locale, 1);
        const auto& config = AppConfig::shared();
        const bool ok = config.language.get() == expected && !config.buggyMode.get() &&
                        !config.loadTestingMode.get();
        // The exit code carries the result to the parent process, where EXPECT_EXIT compares it
        // with 0.
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(startsWith("de_CH.UTF-8", Language::DE), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(startsWith("fr_FR.UTF-8", Language::EN), ::testing::ExitedWithCode(0), "");
}

TEST(PriceFormatter, FormatsInTheConventionsOfTheLanguage) {
    const std::string nbsp = "\u00A0";
    // A missing price is written as zero, not as empty text.
    EXPECT_EQ(PriceFormatter::format(std::nullopt, Language::DE), "0,00" + nbsp + "€");
    EXPECT_EQ(PriceFormatter::format(1234.5, Language::DE), "1.234,50" + nbsp + "€");
    EXPECT_EQ(PriceFormatter::format(1234.5, Language::EN), "$1,234.50");
    EXPECT_EQ(PriceFormatter::format(-738.0, Language::DE), "-738,00" + nbsp + "€");
}

} // namespace
} // namespace velmora
