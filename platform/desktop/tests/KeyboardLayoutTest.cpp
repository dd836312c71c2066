/*
 * Tests key translation with the sample scene's keyboard layout, dead keys above all. The helper
 * press passes the fixture's state to each call, so one press can change the result of the next
 * and the order of presses within a test matters. Each test gets a new fixture, so the state
 * starts at zero.
 */
#include "DesktopFixture.h"

#include <gtest/gtest.h>

using namespace platform::desktop;
using namespace platform::desktop::testing;

namespace {

constexpr std::uint32_t option = key_modifier::Option;
constexpr std::uint16_t keyA = 0, keyE = 14, keyS = 1, keyGrave = 50;

class KeyTranslate : public ::testing::Test {
protected:
    KeyTranslation press(std::uint16_t key, std::uint32_t modifiers = 0,
                         int action = key_action::Down) {
        // Dereferences the result, so it needs a desktop with a keyboard layout; without one
        // translateKey gives nothing.
        return *sample.desktop->translateKey(key, action, modifiers, &state);
    }

    SampleDesktop sample;
    std::uint32_t state = 0;
};

} // namespace

TEST_F(KeyTranslate, DeadKeyThenVowelGivesTheAccentedVowel) {
    EXPECT_EQ(press(keyE, option).text, u"");
    EXPECT_NE(state, 0u);
    EXPECT_EQ(press(keyA).text, u"á");
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(press(keyA, key_modifier::Shift).text, u"A");
}

TEST_F(KeyTranslate, DeadKeyThenOtherKeysDoNotCombine) {
    press(keyGrave, option);
    // An accent that does not combine with the next letter is given as text in front of it.
    EXPECT_EQ(press(keyS).text, u"`s");
    press(keyE, option);
    EXPECT_EQ(press(keyE, option).text, u"´"); // the second dead key only ends the first
    EXPECT_EQ(state, 0u);
}

TEST_F(KeyTranslate, LevelsActionsAndMissingState) {
    EXPECT_EQ(press(keyA, key_modifier::AlphaLock).text, u"A");
    EXPECT_EQ(press(keyA, option | key_modifier::Shift).text, u"Å");
    EXPECT_EQ(press(keyA, 0, key_action::Up).text, u"");
    // Display gives the accent at once and leaves the state at zero, whereas Down would begin a
    // dead key.
    EXPECT_EQ(press(keyE, option, key_action::Display).text, u"´");
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(press(99).text, u""); // a key the layout does not have
    auto withoutState = sample.desktop->translateKey(keyA, key_action::Down, 0, nullptr);
    EXPECT_EQ(withoutState->status, keyTranslateParamErr);
}

TEST(KeyTranslateWithoutLayout, GivesNothing) {
    VirtualDesktop desktop{Scene{}};
    std::uint32_t state = 0;
    EXPECT_FALSE(desktop.translateKey(0, key_action::Down, 0, &state).has_value());
}
