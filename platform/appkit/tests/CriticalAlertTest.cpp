/*
 * Checks how CriticalAlert picks its way of showing a message, with scripts standing in for the
 * dialog programs. Every case expects the text on standard error too, whichever dialog ran.
 */
#include "platform/appkit/CriticalAlert.h"

#include "FakeProgramFolder.h"

#include <gtest/gtest.h>

using platform::appkit::CriticalAlert;

namespace {

// Starts like an option and holds markup, a shell variable and both kinds of quotes, so any layer
// that interprets the text changes it.
const std::string trickyMessage = "-x <b>bold</b> & $HOME 'q' \"d\"";

class CriticalAlertTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("DISPLAY", ":77", 1);
        unsetenv("WAYLAND_DISPLAY");
    }

    // Runs the alert with standard error captured (so not a terminal) and returns what it got.
    std::string runAlert() {
        testing::internal::CaptureStderr();
        CriticalAlert(trickyMessage).runModal();
        return testing::internal::GetCapturedStderr();
    }

    // Replaces PATH while a test runs, so a lookup there finds just the programs the test has
    // added.
    FakeProgramFolder programs_;
};

TEST_F(CriticalAlertTest, ShowsTheTextLiterallyInZenityAndOnStandardError) {
    programs_.add("zenity");
    programs_.add("xmessage");
    EXPECT_EQ(runAlert(), trickyMessage + "\n");
    EXPECT_EQ(programs_.arguments("zenity"),
              "--error\n--no-markup\n--text=" + trickyMessage + "\n");
    EXPECT_FALSE(programs_.ran("xmessage"));
}

TEST_F(CriticalAlertTest, FallsBackToXmessageReadingTheTextFromInput) {
    programs_.add("xmessage");
    EXPECT_EQ(runAlert(), trickyMessage + "\n");
    EXPECT_EQ(programs_.arguments("xmessage"), "-center\n-buttons\nOK\n-file\n-\n");
    EXPECT_EQ(programs_.input("xmessage"), trickyMessage + "\n");
}

// WAYLAND_DISPLAY is already unset by SetUp(), so no display remains and the zenity on PATH must
// stay unused.
TEST_F(CriticalAlertTest, WithoutDisplayOnlyStandardError) {
    unsetenv("DISPLAY");
    programs_.add("zenity");
    EXPECT_EQ(runAlert(), trickyMessage + "\n");
    EXPECT_FALSE(programs_.ran("zenity"));
}

TEST_F(CriticalAlertTest, WithoutAnyDialogProgramStillReportsOnStandardError) {
    EXPECT_EQ(runAlert(), trickyMessage + "\n");
}

} // namespace
