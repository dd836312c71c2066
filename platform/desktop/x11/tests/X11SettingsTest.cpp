/*
 * Tests the reading of the XSETTINGS format, first on bytes in memory and then through a live X
 * server. publishedSettings() builds one block of three settings with the double-click time last,
 * so a parser must step over a string and a colour correctly to reach it. The parser tests pass
 * that block on whole, cut short or damaged, while SettingsManager publishes it on a window for
 * the desktop to find.
 */
#include "platform/desktop/x11/X11Settings.h"

#include "X11DesktopFixture.h"

#include <X11/Xlib.h>
#include <string>
#include <vector>

using namespace platform::desktop;
using namespace platform::desktop::testing;

namespace {

// XSETTINGS bytes as a settings manager publishes them: a theme name, a colour and the
// double-click time, in either byte order.
std::vector<std::uint8_t> publishedSettings(bool bigEndian, std::uint32_t doubleClick) {
    std::vector<std::uint8_t> bytes;
    // Writes the low `size` bytes of value in the chosen order: 250 in four bytes is FA 00 00 00
    // little-endian and 00 00 00 FA big-endian.
    auto card = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            int shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    // Pads to a multiple of four counted from the start of the block, which works because text
    // always starts on such a boundary. "Net/ThemeName" has 13 bytes and takes 16; the length
    // written before it stays 13.
    auto text = [&](const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        while (bytes.size() % 4) {
            bytes.push_back(0);
        }
    };
    auto header = [&](int type, const std::string& name) {
        card(type, 1);
        card(0, 1);
        card(static_cast<std::uint32_t>(name.size()), 2);
        text(name);
        card(7, 4); // last change
    };
    card(bigEndian ? 1 : 0, 1);
    card(0, 3);
    card(42, 4); // serial
    // The number of settings, which must match the header() calls below.
    card(3, 4);
    header(1, "Net/ThemeName");
    card(7, 4);
    text("Adwaita");
    header(2, "Gtk/Colour");
    card(0, 4);
    card(0, 4);
    header(0, "Net/DoubleClickTime");
    card(doubleClick, 4);
    return bytes;
}

// A settings manager of the test's own: it owns the screen's XSETTINGS selection and publishes
// the bytes on its window.
class SettingsManager {
public:
    SettingsManager(const std::string& display, const std::vector<std::uint8_t>& bytes)
        : connection_(XOpenDisplay(display.c_str())) {
        // The window is never mapped; it only carries the property. The bytes are stored before
        // the selection is claimed, so whoever finds the owner finds its settings too, and XSync
        // makes sure the server has handled it before the constructor returns.
        Window window =
            XCreateSimpleWindow(connection_, DefaultRootWindow(connection_), 0, 0, 1, 1, 0, 0, 0);
        Atom settings = XInternAtom(connection_, "_XSETTINGS_SETTINGS", False);
        XChangeProperty(connection_, window, settings, settings, 8, PropModeReplace, bytes.data(),
                        static_cast<int>(bytes.size()));
        XSetSelectionOwner(connection_, XInternAtom(connection_, "_XSETTINGS_S0", False), window,
                           CurrentTime);
        XSync(connection_, False);
    }
    ~SettingsManager() { XCloseDisplay(connection_); }

private:
    ::Display* connection_;
};

} // namespace

TEST(XSettings, IntegersAreFoundInEitherByteOrderPastStringsAndColours) {
    for (bool bigEndian : {false, true}) {
        auto bytes = publishedSettings(bigEndian, 250);
        EXPECT_EQ(parseXsettingsInteger(bytes, "Net/DoubleClickTime"), 250) << bigEndian;
        EXPECT_EQ(parseXsettingsInteger(bytes, "Net/CursorBlinkTime"), std::nullopt);
    }
}

TEST(XSettings, TruncatedOrMalformedDataGivesNothing) {
    auto bytes = publishedSettings(false, 250);
    // Tries every shorter length, from empty to one byte missing. The wanted value fills the last
    // four bytes, so any cut damages it or something before it.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_EQ(parseXsettingsInteger(std::span(bytes.data(), length), "Net/DoubleClickTime"),
                  std::nullopt)
            << length;
    }
    auto badOrder = bytes;
    badOrder[0] = 7;
    EXPECT_EQ(parseXsettingsInteger(badOrder, "Net/DoubleClickTime"), std::nullopt);
    auto hugeName = bytes;
    // The first setting starts at byte 12, with its name length in bytes 14 and 15. The length 13
    // (0x000D) becomes 0xFF0D, or 65293, far beyond the end of the block.
    hugeName[15] = 0xFF; // the first name's length, high byte (little-endian)
    EXPECT_EQ(parseXsettingsInteger(hugeName, "Net/DoubleClickTime"), std::nullopt);
}

TEST_F(X11DesktopTest, DoubleClickIntervalComesFromARunningSettingsManager) {
    // The manager must stay alive during the query, as closing its connection destroys the window
    // and gives up the selection. Its 250 milliseconds come back as 0.25 seconds.
    SettingsManager manager(server.display(), publishedSettings(false, 250));
    EXPECT_DOUBLE_EQ(desktop->inputSettings().doubleClickInterval, 0.25);
}
