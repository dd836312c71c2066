/*
 * Checks the text of a desktop entry by searching for whole lines, line breaks included, so that
 * the escaping of its values is pinned character by character.
 */
#include "launcher/bundler/DesktopEntry.h"

#include <gtest/gtest.h>

namespace ketrix::bundler {
namespace {

TEST(DesktopEntry, ExecQuotesThePathOnceForTheShellRulesAndOnceForTheValue) {
    const auto entry = desktopEntry("My App", "/opt/My $App 100%/a\"b\\c.app/Contents/MacOS/ketrix",
                                    std::filesystem::path("/opt/icon\\.png"));
    EXPECT_NE(entry.find("\nName=My App\n"), std::string::npos) << entry;
    // "\$" and "\"" become "\\$" and "\\\"", a backslash "\\\\", and % "%%".
    EXPECT_NE(entry.find("\nExec=\"/opt/My \\\\$App 100%%/a\\\\\"b\\\\\\\\c.app/Contents/MacOS/"
                         "ketrix\"\n"),
              std::string::npos)
        << entry;
    // The icon path is escaped once, as a value: its one backslash becomes two, where the one in
    // Exec becomes four.
    EXPECT_NE(entry.find("\nIcon=/opt/icon\\\\.png\n"), std::string::npos) << entry;
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n")) << entry;
}

TEST(DesktopEntry, NoIconNoIconKey) {
    EXPECT_EQ(desktopEntry("A", "/a/ketrix", std::nullopt).find("Icon="), std::string::npos);
}

} // namespace
} // namespace ketrix::bundler
