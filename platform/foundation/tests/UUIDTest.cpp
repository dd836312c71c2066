/*
 * Checks the text form of generated identifiers, their uniqueness, and equality and hashing of
 * copies.
 */
#include "platform/foundation/UUID.h"

#include <gtest/gtest.h>
#include <regex>
#include <unordered_set>

namespace platform::foundation {
namespace {

TEST(UUID, TextIsUpperCaseVersionFourInGroupsOfEightFourFourFourTwelve) {
    // The fixed 4 is the version digit; the digit from 8 to B carries the variant in its two top
    // bits, binary 10.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    for (int round = 0; round < 100; ++round) {
        const auto text = UUID().uuidString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
    }
}

TEST(UUID, NewIdentifiersDifferAndCopiesAreEqual) {
    std::unordered_set<UUID> seen;
    for (int round = 0; round < 1000; ++round) {
        // The insertion reports false if an equal identifier is already present.
        EXPECT_TRUE(seen.insert(UUID()).second);
    }
    const UUID one;
    const UUID copy = one;
    EXPECT_EQ(one, copy);
    // Equal values must hash alike, or a hashed set could not find a copy.
    EXPECT_EQ(std::hash<UUID>()(one), std::hash<UUID>()(copy));
}

} // namespace
} // namespace platform::foundation
