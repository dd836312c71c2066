/*
 * Opens the Settings, Order and Help sheets from the toolbar of the main window and checks which
 * entry they start on, what they remember and how they close. Tests go through open(), or launch()
 * followed by openSheet(), and then look inside the sheet with sheet() and sidebarRow(). A sheet
 * has to be dismissed before the next is opened, because openSheet() expects exactly one. The last
 * test walks through the pages in compact width and back to the main window.
 */
#include "configurator/tests/ScreenFixture.h"
#include "platform/foundation/Calendar.h"

namespace ui = platform::ui;
using namespace velmora;
using namespace velmora::testing;

namespace {

class Sheets : public ScreenTest {
protected:
    ui::testing::App& open(ui::SizeClass sizeClass, const char* toolbarButton) {
        auto& app = launch(sizeClass);
        openSheet(toolbarButton);
        return app;
    }
    // Returns void because ASSERT_EQ needs that, which is why open() hands over to it. A failed
    // assertion leaves this function but not the calling test.
    void openSheet(const char* toolbarButton) {
        window_->descendants(ui::Role::NavigationBar).buttons(toolbarButton).at(0).tap();
        ASSERT_EQ(window_->sheets().count(), 1u) << window_->dump();
    }
    // Builds a new query on window_ at each call, so it stays usable after a sheet is reopened or
    // the app is launched again.
    ui::testing::Query sheet() { return window_->sheets(); }
    ui::testing::Query sidebarRow(const char* entry) {
        return sheet().descendants(ui::Role::ListItem).containing(entry);
    }
};

TEST_F(Sheets, RegularWidthOpensEachSheetOnItsFirstEntry) {
    auto& app = open(ui::SizeClass::Regular, "Settings");
    EXPECT_TRUE(sidebarRow("Vehicles").isSelected());
    EXPECT_TRUE(sheet().element("Edit vehicles").exists());
    EXPECT_EQ(sheet().element("Settings").get().role, ui::Role::List);
    app.dismissSheet();

    openSheet("Order");
    EXPECT_TRUE(sidebarRow("View selected details").isSelected());
    EXPECT_TRUE(sheet().element("Final Price").exists());
    app.dismissSheet();

    openSheet("Help");
    EXPECT_TRUE(sidebarRow("Info").isSelected());
    EXPECT_TRUE(sheet().staticTexts("Velmorator iOS Version 1.0\n").exists()) << app.dump();
}

TEST_F(Sheets, CompactWidthOpensOnTheSidebarWithNothingSelected) {
    for (const char* name : {"Settings", "Order", "Help"}) {
        // Launches a new app for each name, so no entry chosen in one sheet can carry over to the
        // next round.
        auto& app = open(ui::SizeClass::Compact, name);
        // Help has one row more than the other two. The name is turned into a std::string because
        // comparing two char pointers would compare addresses.
        EXPECT_EQ(sheet().descendants(ui::Role::ListItem).matching(ui::Role::ListItem).count(),
                  std::string(name) == "Help" ? 4u : 3u);
        for (const auto& row : sheet().descendants(ui::Role::ListItem).all()) {
            EXPECT_FALSE(row.selected) << name << ": " << row.label;
        }
        EXPECT_FALSE(sheet().element("Edit vehicles").exists());
        EXPECT_FALSE(sheet().element("Final Price").exists());
        app.dismissSheet();
    }
}

TEST_F(Sheets, ASheetReopensOnItsLastEntryAndSwipingDownClearsItsFlag) {
    auto& app = open(ui::SizeClass::Regular, "Settings");
    sheet().buttons("Accessories").tap();
    EXPECT_TRUE(sheet().element("Edit Accessory").exists());
    app.dismissSheet();
    EXPECT_EQ(app.sheets().count(), 0u);
    // Still the same app, so the sheet remembers Accessories and does not fall back to its first
    // entry, Vehicles.
    openSheet("Settings");
    EXPECT_TRUE(sidebarRow("Accessories").isSelected());
    EXPECT_TRUE(sheet().element("Edit Accessory").exists());
}

TEST_F(Sheets, ResetReloadsClearsTheSelectionAndClosesHelp) {
    auto& app = launch(ui::SizeClass::Regular);
    // Gives Reset a selection to clear and, in the next line, a rebate text that it must leave
    // alone.
    app.tables("Vehicle").rows().containing("Civetta").tap();
    app.element("DiscountValue").typeText("5");
    openSheet("Help");
    EXPECT_FALSE(sheet().buttons("Buggy mode").isEnabled());
    EXPECT_FALSE(sheet().buttons("Load testing mode").isEnabled());
    // Tapping a disabled button throws instead of being ignored, so a test cannot pass by tapping
    // a control a user could not use.
    EXPECT_THROW(sheet().buttons("Buggy mode").tap(), ui::testing::QueryError);

    sheet().buttons("Reset").tap();
    EXPECT_EQ(app.sheets().count(), 0u);
    EXPECT_FALSE(appState().selectedVehicle.get().has_value());
    // The typed 5 is still there: Reset drops the selected vehicle but not the rebate.
    EXPECT_EQ(appState().currentRebate.get(), "05");
    // Reset closed the sheet without becoming its remembered entry, so Info is selected again.
    openSheet("Help");
    EXPECT_TRUE(sidebarRow("Info").isSelected());
}

TEST_F(Sheets, CancelClosesTheOrderFormAndItReopensWithDefaults) {
    auto& app = open(ui::SizeClass::Regular, "Order");
    sheet().buttons("Send order").tap();
    sheet().switches("I want to receive more information").setOn(true);
    sheet().buttons("Cancel").tap();
    EXPECT_EQ(app.sheets().count(), 0u);
    // "Send order" is not tapped again, as the sheet returns to its last entry. The switch is off,
    // so the form's input did not survive closing.
    openSheet("Order");
    EXPECT_FALSE(sheet().switches("I want to receive more information").isOn());
}

TEST_F(Sheets, HelpPageEndsTheNoticeWithTheCurrentYear) {
    open(ui::SizeClass::Regular, "Help");
    std::string year = std::to_string(platform::foundation::Calendar::currentYear());
    auto texts = sheet().staticTexts().labels();
    // The space in front of the year keeps a longer number that ends in the same digits from
    // matching, and the text must be more than the year itself.
    auto notice = std::find_if(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.size() > year.size() && text.ends_with(" " + year);
    });
    EXPECT_NE(notice, texts.end()) << window_->dump();
}

// Every entry of every sheet, reached from the main window the way a user goes, and left again.
TEST_F(Sheets, EveryEntryOfEverySheetIsReachableFromTheMainWindowAndBack) {
    struct Entry {
        const char* sheet;
        const char* entry;
        const char* shows; // an identifier or text of the entry's page
    };
    // Help's other entries are left out: Reset closes the sheet instead of showing a page, and the
    // two modes are disabled.
    const Entry entries[] = {
        {"Settings", "Vehicles", "Edit vehicles"},
        {"Settings", "Specials", "Edit Specials"},
        {"Settings", "Accessories", "Edit Accessory"},
        {"Order", "View selected details", "Final Price"},
        {"Order", "Send order", "Submit order"},
        {"Order", "Statistics", "Statistics"},
        {"Help", "Info", "All rights reserved."},
    };
    auto& app = launch(ui::SizeClass::Compact);
    for (const auto& [sheetName, entry, shows] : entries) {
        // The rounds share the same checks, so this adds the sheet and entry to a failure message.
        SCOPED_TRACE(std::string(sheetName) + " / " + entry);
        openSheet(sheetName);
        sheet().buttons(entry).tap();
        // The marker may be an identifier ("Final Price"), a text ("All rights reserved.") or a
        // button ("Submit order"), so one match of the three is enough.
        EXPECT_TRUE(sheet().element(shows).exists() || sheet().staticTexts(shows).exists() ||
                    sheet().buttons(shows).exists())
            << app.dump();
        // Returns to the sidebar before the sheet is dismissed. Sheets remember their last entry,
        // and the next round has to find the sidebar to tap in it.
        app.back();
        EXPECT_TRUE(sheet().buttons(entry).exists());
        app.dismissSheet();
        EXPECT_TRUE(app.element("BasePrice").exists());
    }

    // Deeper: a catalogue form pushed from its list, and back to the list.
    openSheet("Settings");
    sheet().buttons("Specials").tap();
    sheet().descendants(ui::Role::NavigationBar).buttons("New").tap();
    EXPECT_TRUE(sheet().element("Edit Special").exists());
    app.back();
    EXPECT_TRUE(sheet().element("Edit Specials").exists());
    sheet().element("Edit Specials").rows().at(0).buttons().at(0).tap();
    EXPECT_TRUE(sheet().element("Update Special").exists());
    // The first back() leaves the form for the list of specials, the second leaves the list for
    // the sidebar.
    app.back();
    app.back();
    app.dismissSheet();
    EXPECT_EQ(app.sheets().count(), 0u);
}

} // namespace
