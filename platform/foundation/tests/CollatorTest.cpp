#include "platform/foundation/Collator.h"

#include "platform/foundation/Locale.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::foundation {
namespace {

std::vector<std::string> sorted(std::vector<std::string> texts, const char* locale) {
    const Collator collator{Locale(locale)};
    std::stable_sort(texts.begin(), texts.end(), [&](const auto& left, const auto& right) {
        return collator.compare(left, right) < 0;
    });
    return texts;
}

TEST(Collator, SortsDigitRunsByValue) {
    EXPECT_EQ(sorted({"Item 10", "Item 9", "Item 100", "item 2"}, "en_US"),
              (std::vector<std::string>{"item 2", "Item 9", "Item 10", "Item 100"}));
}

TEST(Collator, IgnoresCaseAndAccentsExceptToBreakTies) {
    EXPECT_EQ(sorted({"banana", "Äpfel", "Apfel", "apfel", "Zebra"}, "de_DE"),
              (std::vector<std::string>{"apfel", "Apfel", "Äpfel", "banana", "Zebra"}));
}

TEST(Collator, FormattedPricesCompareByTheirLeadingDigitRun) {
    // "1.234,00 €" against "999,00 €": 1 is less than 999.
    const Collator collator{Locale("de_DE")};
    EXPECT_TRUE(collator.compare("1.234,00 €", "999,00 €") < 0);
}

TEST(Collator, EqualTextsAreEquivalent) {
    EXPECT_EQ(Collator::localizedStandardCompare("Velmora", "Velmora"),
              std::weak_ordering::equivalent);
    EXPECT_EQ(Collator::localizedStandardCompare("", "a"), std::weak_ordering::less);
}

} // namespace
} // namespace platform::foundation
