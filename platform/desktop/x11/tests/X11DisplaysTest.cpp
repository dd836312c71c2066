/*
 * Checks what the desktop reports about monitors, screen captures and windows, and what it answers
 * once the server is gone. The expected places come from the fixture: the right monitor is the
 * main display with its origin at 0, 0, so root pixel x 1300 is display x 20 and the left monitor
 * has negative x. The helpers turn captured bytes into colours, which the tests compare with what
 * the client painted. Some tests first publish root properties that a window manager or settings
 * daemon would set, then ask the desktop again.
 */
#include "X11DesktopFixture.h"

#include <cstring>

using namespace platform::desktop;
using namespace platform::desktop::testing;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this operator and prints colours in failure messages with it, in place of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Captures are 32-bit little-endian with alpha first: B, G, R, A in memory.
Rgb pixel(const Image& image, int x, int y) {
    // Rows are stepped by bytesPerRow, as a row may be longer than width times 4. The position is
    // not checked, so x and y must lie inside the image.
    const std::uint8_t* p = image.bytes.data() + y * image.bytesPerRow + x * 4;
    return Rgb{p[2], p[1], p[0]};
}

const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, black{0, 0, 0};

// Lists the colours in order of first appearance. A result with a single colour proves that every
// pixel of the capture has it, so a region that is off by one pixel is noticed.
std::vector<Rgb> distinctColours(const Image& image) {
    std::vector<Rgb> seen;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            Rgb c = pixel(image, x, y);
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
            }
        }
    }
    return seen;
}

} // namespace

TEST_F(X11DesktopTest, DisplaysAreTheMonitorsWithThePrimaryFirstAtTheOrigin) {
    auto all = desktop->displays();
    ASSERT_EQ(all.size(), 2u);
    const Display& main = all[0];
    const Display& left = all[1];
    EXPECT_EQ(main.bounds, (Rect{{0, 0}, {1280, 1024}}));
    EXPECT_EQ(left.bounds, (Rect{{-1280, 0}, {1280, 1024}}));
    EXPECT_EQ(main.pixelsWide, 1280u);
    EXPECT_EQ(main.pixelsHigh, 1024u);
    EXPECT_EQ(main.backingScaleFactor, 1);
    // 25.4 millimetres make an inch, so this comes to about 96.19 pixels per inch.
    EXPECT_NEAR(main.resolution.width, 1280 * 25.4 / 338, 0.01);
    // No window manager publishes a work area: the whole display is visible.
    EXPECT_EQ(left.visibleFrame, (Rect{{-1280, 0}, {1280, 1024}}));
    EXPECT_NE(main.id, 0u);
    EXPECT_NE(main.id, left.id);
    EXPECT_EQ(desktop->mainDisplayID(), main.id);

    std::vector<DisplayID> found;
    // One point left of the main display's edge belongs to the left display alone.
    desktop->displaysWithPoint(Point{-1, 10}, 255, found);
    EXPECT_EQ(found, std::vector<DisplayID>{left.id});
    // The rectangle runs from x -10 to 10 and touches both displays. The list holds two ids and
    // not three, so a call replaces what the previous one found.
    desktop->displaysWithRect(Rect{{-10, 0}, {20, 20}}, 255, found);
    EXPECT_EQ(found, (std::vector<DisplayID>{main.id, left.id}));
    // Ids stay the same for the session.
    EXPECT_EQ(desktop->displays()[1].id, left.id);
}

TEST_F(X11DesktopTest, WorkAreaAndXftDpiShapeVisibleFrameAndScale) {
    // What a window manager and a settings daemon would publish.
    ASSERT_EQ(server.run({"xprop", "-root", "-f", "_NET_WORKAREA", "32cccc", "-set",
                          "_NET_WORKAREA", "1280,30,1280,994"}),
              0);
    ASSERT_EQ(server.run({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                          "RESOURCE_MANAGER", "Xft.dpi:\t192\n"}),
              0);
    // The desktop was opened before the properties were set, so this also shows that they are read
    // later than at opening.
    auto all = desktop->displays();
    ASSERT_EQ(all.size(), 2u);
    // 192 dpi is twice the usual 96, hence scale 2. Bounds are in points, 1280 / 2 = 640 by 1024 /
    // 2 = 512, while pixelsWide still counts pixels.
    EXPECT_EQ(all[0].backingScaleFactor, 2);
    EXPECT_EQ(all[0].bounds, (Rect{{0, 0}, {640, 512}}));
    EXPECT_EQ(all[0].pixelsWide, 1280u);
    EXPECT_EQ(all[0].resolution, (Size{192, 192}));
    // 30 pixels of panel at the top: 15 points, y counted from the bottom.
    EXPECT_EQ(all[0].visibleFrame, (Rect{{0, 0}, {640, 497}}));
}

TEST_F(X11DesktopTest, CapturesThePaintedColoursOfDisplaysAndRegions) {
    auto mainID = desktop->mainDisplayID();
    auto whole = desktop->createDisplayImage(mainID, std::nullopt);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 1280);
    EXPECT_EQ(whole->height, 1024);
    EXPECT_EQ(whole->bitmapInfo,
              bitmap_info::AlphaPremultipliedFirst | bitmap_info::ByteOrder32Little);
    // Byte 3 of pixel 1000 in the top row is its alpha.
    EXPECT_EQ(whole->bytes[4 * 1000 + 3], 0xFF); // opaque
    // The red window starts at 20, 100, so this pixel lies five in from its corner on both axes.
    EXPECT_EQ(pixel(*whole, 25, 105), red);
    EXPECT_EQ(pixel(*whole, 125, 155), blue);
    // No window covers this corner, so the black of the root window shows.
    EXPECT_EQ(pixel(*whole, 5, 5), black);

    auto inset = desktop->createDisplayImage(mainID, blueInset);
    ASSERT_TRUE(inset);
    EXPECT_EQ(inset->width, 50);
    EXPECT_EQ(inset->height, 25);
    EXPECT_EQ(distinctColours(*inset), std::vector<Rgb>{blue});

    // A region on the left display, in coordinates left of the main display.
    DisplayID leftID = desktop->displays()[1].id;
    auto greenPart = desktop->createDisplayImage(leftID, greenWindow);
    ASSERT_TRUE(greenPart);
    EXPECT_EQ(distinctColours(*greenPart), std::vector<Rgb>{green});

    // A region across the edge is cut to the display asked for.
    auto edge = desktop->createDisplayImage(mainID, Rect{{-10, 100}, {40, 10}});
    ASSERT_TRUE(edge);
    // The region spans x -10 to 30, and the 10 columns left of the main display are dropped.
    // Column 25, row 5 of the result is therefore display point 25, 105, inside the red window.
    EXPECT_EQ(edge->width, 30);
    EXPECT_EQ(pixel(*edge, 25, 5), red);
}

TEST_F(X11DesktopTest, CaptureOfUnknownDisplaysAndMissedRegionsGivesNothing) {
    auto mainID = desktop->mainDisplayID();
    struct Case {
        const char* what;
        DisplayID display;
        std::optional<Rect> rect;
    };
    // The rectangle of the green window is valid in itself but lies on the left display, so asking
    // the main display for it must fail too.
    for (const Case& c :
         {Case{"unknown display", 12345, std::nullopt}, Case{"no display", 0, std::nullopt},
          Case{"zero size", mainID, Rect{{10, 10}, {0, 0}}},
          Case{"negative size", mainID, Rect{{10, 10}, {-5, -5}}},
          Case{"on the other display", mainID, greenWindow},
          Case{"outside every display", mainID, Rect{{5000, 5000}, {10, 10}}}}) {
        EXPECT_EQ(desktop->createDisplayImage(c.display, c.rect), nullptr) << c.what;
    }
    EXPECT_EQ(desktop->createDisplayStream(12345, 100, 100, 0x42475241), nullptr);
    EXPECT_EQ(desktop->createDisplayStream(mainID, 0, 100, 0x42475241), nullptr);
    // The same call with a known display and a real size succeeds, so the two refusals above come
    // from the display id and the zero width.
    EXPECT_NE(desktop->createDisplayStream(mainID, 100, 100, 0x42475241), nullptr);
}

TEST_F(X11DesktopTest, WindowListNamesTheClientWithItsPidAndBounds) {
    // The list is a Value holding an array of dictionaries, one for each window. Names are
    // gathered in list order for the check at the end, and only the red window's details are
    // examined.
    Value list = desktop->windowList(1 /* on screen only */, 0);
    const auto& items = list.as<ValueArray>().items;
    std::vector<std::string> names;
    for (const Value& item : items) {
        const auto& entry = item.as<ValueDictionary>();
        auto field = [&](const std::string& key) { return entry.find(key); };
        const Value* name = field("kCGWindowName");
        // Windows without a name are passed over, so they cannot disturb the comparison of names.
        if (!name) {
            continue;
        }
        names.push_back(name->as<std::string>());
        if (names.back() != "quenta-red") {
            continue;
        }
        EXPECT_EQ(field("kCGWindowOwnerPID")->as<std::int64_t>(), client->pid());
        EXPECT_EQ(field("kCGWindowOwnerName")->as<std::string>(), "x11-test-client");
        EXPECT_EQ(field("kCGWindowIsOnscreen")->as<bool>(), true);
        const auto& bounds = field("kCGWindowBounds")->as<ValueDictionary>().entries;
        std::vector<double> numbers;
        for (const auto& [k, v] : bounds) {
            numbers.push_back(v.as<double>());
        }
        // The numbers follow the dictionary's own order of keys. X is 20, the display coordinate,
        // and not the 1300 that the client was started with.
        EXPECT_EQ(numbers, (std::vector<double>{100, 200, 20, 100})); // Height, Width, X, Y
    }
    // Front to back: the green window was mapped last.
    EXPECT_EQ(names, (std::vector<std::string>{"quenta-green", "quenta-red"}));
}

TEST_F(X11DesktopTest, LostServerGivesEmptyAnswersWithoutCrashOrHang) {
    // Fetched while the server still runs, so that the capture below fails for want of a server
    // and not because of a wrong id.
    auto mainID = desktop->mainDisplayID();
    // The client goes first, while its server is still there.
    client.reset();
    server.kill();
    EXPECT_TRUE(desktop->connectionLost());
    EXPECT_TRUE(desktop->displays().empty());
    EXPECT_EQ(desktop->createDisplayImage(mainID, std::nullopt), nullptr);
    EXPECT_TRUE(desktop->windowList(0, 0).as<ValueArray>().items.empty());
    // Both creating and posting the event happen after the loss, and neither may hang.
    desktop->postEvent(0, mouse(event_type::LeftMouseDown, Point{10, 10}));
    std::uint32_t state = 0;
    // No result at all is expected here, unlike a key going up on a live server, which gives a
    // result with empty text.
    EXPECT_FALSE(desktop->translateKey(0, key_action::Down, 0, &state).has_value());
    EXPECT_EQ(desktop->mouseLocation(), (Point{0, 0}));
    EXPECT_EQ(desktop->pressedMouseButtons(), 0u);
}
