/*
 * Checks the order the collator gives to digit runs, case, accents and equal texts, and that it
 * holds when several threads sort at once. The list tests go through one helper that sorts a copy
 * of the texts under a named locale, so each expectation is a whole sorted list.
 */
#include "platform/foundation/Collator.h"

#include "platform/foundation/Locale.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace platform::foundation {
namespace {

// Builds a collator of its own on each call, so threads calling this share none. The stable sort
// leaves texts that compare as equivalent in their input order.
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
    // The three spellings of "apfel" stay together ahead of "banana", and the ties break as lower
    // case, upper case, then accented.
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

TEST(Collator, SortsTheSameOnManyThreadsAtOnce) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        // Multiplying by 7919 modulo 1000 scatters the numbers without repeating one: the list
        // starts "arm 0", "Ärmel 919", "arm 838".
        names.push_back((i % 2 ? "Ärmel " : "arm ") + std::to_string((i * 7919) % 1000));
    }
    const auto expected = sorted(names, "de_DE");
    // Sized before the threads start, so the references they hold stay valid and each thread
    // writes only its own element.
    std::vector<std::vector<std::string>> seen(4);
    std::vector<std::thread> threads;
    for (auto& result : seen) {
        threads.emplace_back([&result, &names] { result = sorted(names, "de_DE"); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& result : seen) {
        EXPECT_EQ(result, expected);
    }
}

} // namespace
} // namespace platform::foundation
