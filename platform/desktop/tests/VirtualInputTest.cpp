/*
 * Posts made-up mouse and keyboard events to the virtual desktop and checks the state they leave:
 * pointer position, pressed buttons, held modifiers and the record of posted events. Events posted
 * to the system change that state, whereas events posted to one process are merely recorded. Later
 * tests cover the numbered event fields and the input settings of the scene.
 */
#include "DesktopFixture.h"

#include <gtest/gtest.h>

using namespace platform::desktop;
using namespace platform::desktop::testing;

TEST(VirtualInput, PostedMouseEventsMoveThePointerAndPressButtons) {
    SampleDesktop sample;
    VirtualDesktop& desktop = *sample.desktop;
    desktop.postEvent(0,
                      desktop.createMouseEvent(nullptr, event_type::LeftMouseDown, {200, 100}, 0));
    desktop.postEvent(0,
                      desktop.createMouseEvent(nullptr, event_type::OtherMouseDown, {210, 100}, 4));
    // One bit per button number: the left button sets bit 0 and button 4 sets bit 4. The second
    // press also moved the pointer to (210, 100), and 900 - 100 gives the 800 below.
    EXPECT_EQ(desktop.pressedMouseButtons(), 0b10001u);
    // Screen coordinates: the origin is the main display's bottom-left corner (900 high).
    EXPECT_EQ(desktop.mouseLocation(), (Point{210, 800}));

    desktop.postEvent(0, desktop.createMouseEvent(nullptr, event_type::LeftMouseUp, {210, 100}, 0));
    // Releasing the left button clears its own bit and leaves button 4 held.
    EXPECT_EQ(desktop.pressedMouseButtons(), 0b10000u);
    EXPECT_EQ(desktop.postedEvents().size(), 3u);
}

TEST(VirtualInput, ModifierKeysAndFlagsChangedEventsSetTheModifierState) {
    SampleDesktop sample;
    VirtualDesktop& desktop = *sample.desktop;
    desktop.postEvent(0, desktop.createKeyboardEvent(nullptr, 56, true)); // shift down
    desktop.postEvent(0, desktop.createKeyboardEvent(nullptr, 55, true)); // command down
    EXPECT_EQ(desktop.modifierFlags(), event_flag::Shift | event_flag::Command);
    // New events carry the modifiers held while they are made.
    EXPECT_EQ(desktop.createKeyboardEvent(nullptr, 0, true).flags(),
              event_flag::Shift | event_flag::Command);
    // Releasing shift removes shift alone, so command is still held.
    desktop.postEvent(0, desktop.createKeyboardEvent(nullptr, 56, false));
    EXPECT_EQ(desktop.modifierFlags(), event_flag::Command);

    Event flags(event_type::FlagsChanged, {});
    // The extra bit 0x100 is not a modifier in this state and must be dropped. The event replaces
    // the state as a whole, so the command key held before is gone as well.
    flags.setFlags(event_flag::Alternate | 0x100);
    desktop.postEvent(0, flags);
    EXPECT_EQ(desktop.modifierFlags(), event_flag::Alternate);
}

TEST(VirtualInput, EventsPostedToOneProcessLeaveTheSystemStateAlone) {
    SampleDesktop sample;
    VirtualDesktop& desktop = *sample.desktop;
    Point before = desktop.mouseLocation();
    desktop.postEventToPid(notebookPid,
                           desktop.createMouseEvent(nullptr, event_type::LeftMouseDown, {1, 1}, 0));
    EXPECT_EQ(desktop.mouseLocation(), before);
    EXPECT_EQ(desktop.pressedMouseButtons(), 0u);
    ASSERT_EQ(desktop.postedEvents().size(), 1u);
    EXPECT_EQ(desktop.postedEvents()[0].pid, notebookPid);
    // An event sent to a process passes through no tap, so the record has a pid in place of one.
    EXPECT_FALSE(desktop.postedEvents()[0].tap.has_value());
}

TEST(VirtualInput, EventFieldsShareOneNumbering) {
    SampleDesktop sample;
    auto source = sample.desktop->createEventSource(event_source_state::HIDSystem);
    ASSERT_TRUE(source.has_value());
    EXPECT_FALSE(sample.desktop->createEventSource(7).has_value());
    Event event = sample.desktop->createKeyboardEvent(&*source, 36, true);
    EXPECT_EQ(event.integerField(event_field::KeyboardEventKeycode), 36);
    EXPECT_EQ(event.integerField(event_field::EventSourceStateID), 1);
    event.setDoubleField(100, 2.75);
    // Reading a real field as an integer rounds to the nearest: 2.75 gives 3, where cutting off
    // would give 2.
    EXPECT_EQ(event.integerField(100), 3);
    event.setIntegerField(101, 9);
    EXPECT_EQ(event.doubleField(101), 9.0);
    // A field that was never set reads as 0.
    EXPECT_EQ(event.integerField(102), 0);
}

TEST(VirtualInput, SettingsComeFromTheScene) {
    SampleDesktop sample;
    InputSettings settings = sample.desktop->inputSettings();
    EXPECT_EQ(settings.keyRepeatDelay, 0.25);
    EXPECT_EQ(settings.keyRepeatInterval, 0.03);
    // Before a pointer event the pointer is at the centre of the main display, which is 1440 by
    // 900 points.
    EXPECT_EQ(sample.desktop->mouseLocation(), (Point{720, 450}));
}
