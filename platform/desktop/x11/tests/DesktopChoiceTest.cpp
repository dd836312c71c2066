/*
 * Checks how the environment decides which desktop a process gets, by starting a probe with chosen
 * values of QUENTA_DESKTOP and DISPLAY and comparing the lines it prints. Without a usable desktop
 * there are two lines, the reason and then a report of zeros; with one, the report stands alone.
 */
#include "XvfbServer.h"

#include <gtest/gtest.h>

using namespace platform::desktop::testing;

namespace {

// The desktop is chosen once per process: each choice runs in a probe process of its own, whose
// standard error and report the test reads.
std::vector<std::string> probe(std::optional<std::string> choice,
                               std::optional<std::string> display) {
    ChildProcess child({DESKTOP_CHOICE_PROBE},
                       Environment{{"QUENTA_DESKTOP", choice}, {"DISPLAY", display}});
    std::vector<std::string> lines;
    // Reads until the output ends and only then asks for the exit status, which must be 0 even
    // when no desktop was found.
    while (auto line = child.nextLine()) {
        lines.push_back(*line);
    }
    EXPECT_EQ(child.wait(), 0);
    return lines;
}

const std::string nothing = "trusted 0 displays 0 applications 0 windows 0";

} // namespace

TEST(DesktopChoice, WithoutChoiceOrDisplayThereIsNoDesktopAndOneLineSaysHowToChoose) {
    auto lines = probe(std::nullopt, std::nullopt);
    // Fatal, because the lines are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    // Compared word for word, so a change of the message must be made here too.
    EXPECT_EQ(lines[0],
              "libquenta: no desktop (neither QUENTA_DESKTOP nor DISPLAY is set): not trusted, no "
              "displays, no applications. Choose one with QUENTA_DESKTOP=x11 (the X display in "
              "DISPLAY), QUENTA_DESKTOP=virtual:/path/scene.json or QUENTA_DESKTOP=virtual.");
    EXPECT_EQ(lines[1], nothing);
}

TEST(DesktopChoice, UnknownChoicesAndDisplaysThatCannotBeOpenedAreNoDesktop) {
    struct Case {
        std::string choice;
        std::optional<std::string> display;
        std::string reason;
    };
    // Only the reason is searched for, as it is just a part of the line. The first case fails on
    // the name, the second on a display where no server is expected.
    for (const Case& c :
         {Case{"wayland", std::nullopt, "QUENTA_DESKTOP=wayland names no desktop this build knows"},
          Case{"x11", ":4093", "cannot open the X display \":4093\""}}) {
        auto lines = probe(c.choice, c.display);
        ASSERT_EQ(lines.size(), 2u) << c.choice;
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], nothing);
    }
}

TEST(DesktopChoice, X11IsChosenByNameOrByTheDisplayAlone) {
    XvfbServer server;
    // The second choice is empty, leaving DISPLAY alone to decide; both must give the same report.
    for (std::optional<std::string> choice :
         {std::optional<std::string>{"x11"}, std::optional<std::string>{}}) {
        // Comparing the whole list also proves that no complaint was printed before the report.
        auto lines = probe(choice, server.display());
        // Untrusted until accessibility is served on X; the one application is the probe.
        EXPECT_EQ(lines, std::vector<std::string>{"trusted 0 displays 2 applications 1 windows 0"});
    }
}
