/*
 * Checks formatted amounts against exact texts for several locales, then checks that formatters
 * working on several threads give the same texts as a single-threaded run. The locale alone
 * selects currency, separators, symbol position and number of decimals, since a case passes
 * nothing else but the amount.
 */
#include "platform/foundation/CurrencyFormatter.h"

#include "platform/foundation/Locale.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace platform::foundation {
namespace {

// The German texts have this character before the euro sign; an ordinary space would look the same
// in a failure message but not compare equal.
constexpr const char* noBreakSpace = "\u00A0";

TEST(CurrencyFormatter, FollowsTheConventionsOfTheLocale) {
    struct Case {
        const char* locale;
        double amount;
        std::string text;
    };
    // Ties go to the even digit: 0.005 gives 0,00 but 0.015 gives 0,02, and 1234.5 yen, shown
    // without decimals, gives 1,234. "en_us" must give the same text as "en_US".
    const Case cases[] = {
        {"de_DE", 1234.5, std::string("1.234,50") + noBreakSpace + "€"},
        {"de_DE", 0, std::string("0,00") + noBreakSpace + "€"},
        {"de_DE", 1234567.891, std::string("1.234.567,89") + noBreakSpace + "€"},
        {"de_DE", -12.5, std::string("-12,50") + noBreakSpace + "€"},
        {"de_DE", 0.005, std::string("0,00") + noBreakSpace + "€"}, // half-even rounding
        {"de_DE", 0.015, std::string("0,02") + noBreakSpace + "€"},
        {"en_us", 1234.5, "$1,234.50"},
        {"en_US", 1234.5, "$1,234.50"},
        {"ja_JP", 1234.5, "￥1,234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurrencyFormatter(Locale(c.locale)).string(c.amount), c.text)
            << c.locale << " " << c.amount;
    }
}

// Formatters of one locale share the ICU data; the web host formats on its UI thread while tools
// may format on others.
TEST(CurrencyFormatter, FormatsTheSameOnManyThreadsAtOnce) {
    std::vector<std::string> expected;
    for (int cents = 0; cents < 500; ++cents) {
        expected.push_back(*CurrencyFormatter(Locale("de_DE")).string(cents * 101.01));
    }
    std::vector<std::vector<std::string>> seen(4);
    std::vector<std::thread> threads;
    for (auto& texts : seen) {
        threads.emplace_back([&texts] {
            // Each thread constructs its own formatter, so construction may overlap as well as
            // formatting.
            const CurrencyFormatter formatter(Locale("de_DE"));
            for (int cents = 0; cents < 500; ++cents) {
                // A missing result becomes "none", which matches no expected text and so shows up
                // in the comparison.
                texts.push_back(formatter.string(cents * 101.01).value_or("none"));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& texts : seen) {
        EXPECT_EQ(texts, expected);
    }
}

} // namespace
} // namespace platform::foundation
