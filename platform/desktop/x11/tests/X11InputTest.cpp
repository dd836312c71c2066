/*
 * Checks input in both directions: events posted through the desktop must reach the client's
 * window, and the desktop must report the resulting pointer, button and modifier state. The client
 * prints a line for what it receives, and the tests read those lines in order, so a missing, extra
 * or misplaced event shows as a wrong line. Key translation is tested without the client, by
 * asking the desktop what text a key gives under the current layout. Layout and repeat rate are
 * changed with command line tools on the fixture's own server.
 */
#include "X11DesktopFixture.h"

using namespace platform::desktop;
using namespace platform::desktop::testing;

namespace {

// Platform key codes (positions on a US keyboard).
constexpr std::uint16_t keyA = 0, keyH = 4, keyE = 14, key1 = 18, keyReturn = 36, keyQuote = 39,
                        keyI = 34, keySpace = 49, keyShift = 56;

// Collects `count` key names from the client's output. If no further line comes it returns what it
// has, so a lost key ends in a failed comparison. Shift_L is left out because the desktop presses
// it itself when an event carries the Shift flag.
std::vector<std::string> keysTyped(ChildProcess& client, std::size_t count) {
    std::vector<std::string> typed;
    while (typed.size() < count) {
        auto line = client.lineStartingWith("key ");
        if (!line) {
            break;
        }
        if (*line != "key Shift_L") {
            // Drops the four characters of \"key \" and keeps the symbol's name.
            typed.push_back(line->substr(4));
        }
    }
    return typed;
}

} // namespace

TEST_F(X11DesktopTest, TypedKeysArriveAsKeySymbolsWithFlagsHeldAsModifierKeys) {
    key(keyH, event_flag::Shift);
    key(keyI);
    key(keySpace);
    key(key1, event_flag::Shift);
    // The names are X key symbols, so a shifted 1 reads \"exclam\" and not \"!\".
    EXPECT_EQ(keysTyped(*client, 4), (std::vector<std::string>{"H", "i", "space", "exclam"}));
    // The modifier pressed for the flags is let go again.
    EXPECT_EQ(desktop->modifierFlags(), 0u);
}

TEST_F(X11DesktopTest, DeadKeyThenVowelArrivesAndTranslatesToTheAccentedVowel) {
    // In this variant the quote key is a dead key: it gives no character but changes the next one.
    ASSERT_EQ(server.run({"setxkbmap", "-layout", "us", "-variant", "intl"}), 0);
    key(keyQuote);
    key(keyE);
    // The client sees two separate symbols; joining them is left to whoever receives the keys.
    EXPECT_EQ(keysTyped(*client, 2), (std::vector<std::string>{"dead_acute", "e"}));

    // The state carries the waiting accent from one call to the next and starts at 0. The dead key
    // gives empty text and a state other than 0; the vowel uses the accent up, gives é and sets
    // the state back to 0.
    std::uint32_t state = 0;
    auto dead = desktop->translateKey(keyQuote, key_action::Down, 0, &state);
    ASSERT_TRUE(dead);
    EXPECT_EQ(dead->text, u"");
    EXPECT_NE(state, 0u);
    auto vowel = desktop->translateKey(keyE, key_action::Down, 0, &state);
    ASSERT_TRUE(vowel);
    EXPECT_EQ(vowel->text, u"\u00e9");
    EXPECT_EQ(state, 0u);
}

TEST_F(X11DesktopTest, KeyTranslationFollowsTheLayoutAndModifiers) {
    struct Case {
        std::uint16_t key;
        std::uint32_t modifiers;
        std::u16string text;
    };
    for (const Case& c : {Case{keyA, 0, u"a"}, Case{keyA, key_modifier::Shift, u"A"},
                          Case{key1, key_modifier::Shift, u"!"}, Case{keyReturn, 0, u"\r"},
                          Case{keyA, key_modifier::AlphaLock, u"A"}}) {
        // A fresh state for each case keeps a dead key or other leftover from affecting the next.
        std::uint32_t state = 0;
        auto result = desktop->translateKey(c.key, key_action::Down, c.modifiers, &state);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 0);
        EXPECT_EQ(result->text, c.text) << "key " << c.key << " modifiers " << c.modifiers;
    }
    // A key going up produces nothing; without a state to keep there is no translation.
    std::uint32_t state = 0;
    EXPECT_EQ(desktop->translateKey(keyA, key_action::Up, 0, &state)->text, u"");
    EXPECT_EQ(desktop->translateKey(keyA, key_action::Down, 0, nullptr)->status,
              keyTranslateParamErr);
    // On a German layout the key at the Z position gives y.
    ASSERT_EQ(server.run({"setxkbmap", "-layout", "de"}), 0);
    // The desktop was opened under the earlier layout, so the answer shows that a change of layout
    // is followed.
    EXPECT_EQ(desktop->translateKey(6, key_action::Down, 0, &state)->text, u"y");
}

TEST_F(X11DesktopTest, ClicksDragsAndScrollsReachTheWindowUnderThePointer) {
    using namespace event_type;
    desktop->postEvent(0, mouse(LeftMouseDown, Point{50, 120}));
    desktop->postEvent(0, mouse(LeftMouseUp, Point{50, 120}));
    // The client reports positions inside its window: 50, 120 less the red window's corner at 20,
    // 100 is 30, 20.
    EXPECT_EQ(client->lineStartingWith("button"), "button press 1 30 20");
    EXPECT_EQ(client->nextLine(), "button release 1 30 20");

    // On the left display, left of the main display's origin.
    desktop->postEvent(0, mouse(RightMouseDown, Point{-1150, 150}));
    desktop->postEvent(0, mouse(RightMouseUp, Point{-1150, 150}));
    // The right button is number 3 in X. The green window's corner is at -1180, 100, so the point
    // -1150, 150 becomes 30, 50.
    EXPECT_EQ(client->nextLine(), "button press 3 30 50");
    EXPECT_EQ(client->nextLine(), "button release 3 30 50");

    desktop->postEvent(0, mouse(LeftMouseDown, Point{30, 110}));
    desktop->postEvent(0, mouse(LeftMouseDragged, Point{90, 140}));
    desktop->postEvent(0, mouse(LeftMouseUp, Point{150, 170}));
    EXPECT_EQ(client->nextLine(), "button press 1 10 10");
    // The drag in between produces no button line, so the release follows the press directly, at
    // 150 - 20 = 130 and 170 - 100 = 70.
    EXPECT_EQ(client->nextLine(), "button release 1 130 70");

    // The middle button is passed as number 2 and arrives as X button 2, while the right button
    // above arrives as 3.
    desktop->postEvent(0, mouse(OtherMouseDown, Point{40, 110}, 2));
    desktop->postEvent(0, mouse(OtherMouseUp, Point{40, 110}, 2));
    EXPECT_EQ(client->nextLine(), "button press 2 20 10");
    EXPECT_EQ(client->nextLine(), "button release 2 20 10");

    // Two lines up and one to the right: X's wheel buttons 4 and 7.
    Event scroll = mouse(22, Point{40, 110});
    // The 2 in field 11 becomes two clicks of button 4, and the -1 in field 12 becomes one click
    // of button 7.
    scroll.setIntegerField(11, 2);
    scroll.setIntegerField(12, -1);
    desktop->postEvent(0, scroll);
    std::vector<std::string> wheel;
    // X has no scroll distance for wheel buttons, only clicks, so three steps give three presses
    // and three releases. A line that does not come is recorded as \"nothing\" and fails the
    // comparison.
    for (int i = 0; i < 6; ++i) {
        wheel.push_back(client->nextLine().value_or("nothing"));
    }
    EXPECT_EQ(wheel, (std::vector<std::string>{"button press 4 20 10", "button release 4 20 10",
                                               "button press 4 20 10", "button release 4 20 10",
                                               "button press 7 20 10", "button release 7 20 10"}));
}

TEST_F(X11DesktopTest, PointerButtonsAndModifiersFollowPostedEvents) {
    using namespace event_type;
    desktop->postEvent(0, mouse(MouseMoved, Point{50, 120}));
    // Screen coordinates count from the bottom of the 1024-pixel main display.
    EXPECT_EQ(desktop->mouseLocation(), (Point{50, 904}));
    desktop->postEvent(0, mouse(LeftMouseDown, Point{50, 120}));
    EXPECT_EQ(desktop->pressedMouseButtons(), 1u);
    desktop->postEvent(0, mouse(LeftMouseUp, Point{50, 120}));
    EXPECT_EQ(desktop->pressedMouseButtons(), 0u);

    // Shift is posted here as a key of its own, not as a flag on another key, and stays held until
    // its release is posted.
    desktop->postEvent(0, desktop->createKeyboardEvent(nullptr, keyShift, true));
    EXPECT_EQ(desktop->modifierFlags(), event_flag::Shift);
    desktop->postEvent(0, desktop->createKeyboardEvent(nullptr, keyShift, false));
    EXPECT_EQ(desktop->modifierFlags(), 0u);
}

TEST_F(X11DesktopTest, InputSettingsComeFromTheKeyboardControls) {
    // The delay is in milliseconds and the rate in repeats per second: 300 gives 0.3 seconds, and
    // 20 gives 1 / 20 = 0.05 seconds between repeats.
    ASSERT_EQ(server.run({"xset", "r", "rate", "300", "20"}), 0);
    InputSettings settings = desktop->inputSettings();
    EXPECT_DOUBLE_EQ(settings.keyRepeatDelay, 0.3);
    EXPECT_DOUBLE_EQ(settings.keyRepeatInterval, 0.05);
    EXPECT_DOUBLE_EQ(settings.doubleClickInterval, 0.4);
}

TEST_F(X11DesktopTest, EventsForAProcessReachItOnlyWhileItHasTheFocus) {
    desktop->postEvent(0, mouse(event_type::MouseMoved, Point{50, 120}));
    Event down = desktop->createKeyboardEvent(nullptr, keyA, true);
    Event up = desktop->createKeyboardEvent(nullptr, keyA, false);
    // The pid is shifted away from the client's, so these events are for a process that does not
    // have the focus. Had they come through, the first key read below would be \"a\".
    desktop->postEventToPid(client->pid() + 100000, down);
    desktop->postEventToPid(client->pid() + 100000, up);
    desktop->postEventToPid(client->pid(), desktop->createKeyboardEvent(nullptr, keyI, true));
    desktop->postEventToPid(client->pid(), desktop->createKeyboardEvent(nullptr, keyI, false));
    // Only the second key arrives: the first was for a process without the focus.
    EXPECT_EQ(keysTyped(*client, 1), std::vector<std::string>{"i"});
}

TEST_F(X11DesktopTest, KeysForAnApplicationReachItsWindowWhileAnotherHadTheFocus) {
    // The other client takes the input focus as it starts.
    ChildProcess other({X11_TEST_CLIENT, "quenta-other:100x100+1300+400:ffff00"},
                       Environment{{"DISPLAY", server.display()}});
    // Once this client is ready it has the focus, so the first client no longer does when the keys
    // are posted.
    ASSERT_EQ(other.nextLine(), "ready");
    ElementRef application = ElementRef::application(client->pid());
    for (bool down : {true, false}) {
        // Unlike postEventToPid, which drops events for a process without the focus, this call is
        // expected to deliver the key to the application it names.
        EXPECT_EQ(desktop->postKeyboardEvent(application, 'i', keyI, down), AXError::Success);
    }
    EXPECT_EQ(keysTyped(*client, 1), std::vector<std::string>{"i"});
}

TEST_F(X11DesktopTest, KeysForWhatIsNoRunningApplicationAreRefused) {
    const int pid = client->pid();
    // The three targets fail for different reasons: a pid with no application, an element inside
    // an application instead of the application itself, and a key code that does not exist.
    struct Case {
        ElementRef target;
        std::uint16_t key;
        AXError expected;
    } cases[] = {
        {ElementRef::application(pid + 100000), keyI, AXError::InvalidUIElement},
        {ElementRef::inApplication(pid, 3), keyI, AXError::IllegalArgument},
        {ElementRef::application(pid), 0x7F00, AXError::IllegalArgument}, // no such key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop->postKeyboardEvent(c.target, 0, c.key, true), c.expected)
            << c.target.pid << "/" << c.target.node << " key " << c.key;
    }
    // Nothing was typed: the first key the client sees is the one that follows.
    for (bool down : {true, false}) {
        desktop->postKeyboardEvent(ElementRef::application(pid), 0, keyE, down);
    }
    // Silence cannot be read from the client, so a good key is sent afterwards. A refused key that
    // had been typed after all would be read before this \"e\".
    EXPECT_EQ(keysTyped(*client, 1), std::vector<std::string>{"e"});
}
