#include "platform/foundation/CurrencyFormatter.h"

#include "platform/foundation/Locale.h"

#include <gtest/gtest.h>

namespace platform::foundation {
namespace {

constexpr const char* noBreakSpace = "\u00A0";

TEST(CurrencyFormatter, FollowsTheConventionsOfTheLocale) {
    struct Case {
        const char* locale;
        double amount;
        std::string text;
    };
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

} // namespace
} // namespace platform::foundation
