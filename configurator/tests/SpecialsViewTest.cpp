/*
 * Drives the specials tab of the launched app and checks what picking a special does to the
 * description, the accessory switches and the accessory price. launchOnSpecials() starts the app
 * and opens the tab; chosenAccessories() moves to the accessories tab and back, so a test can go
 * on with the specials controls. Since the switches sit in another tab, the checks also show that
 * a choice made in one tab reaches the other.
 */
#include "configurator/tests/ScreenFixture.h"

namespace ui = platform::ui;
using namespace velmora;
using namespace velmora::testing;

namespace {

class SpecialsList : public BothWidths {
protected:
    ui::testing::App& launchOnSpecials() {
        auto& app = launch();
        app.tabs("Specials").tap();
        return app;
    }

    // The ids of the switched-on accessories, read in the accessories tab.
    std::vector<std::string> chosenAccessories(ui::testing::App& app) {
        app.tabs("Accessories").tap();
        std::vector<std::string> chosen;
        for (const char* id : {"A1", "A2", "A3"}) {
            if (app.tables("Accessories").rows().containing(id).switches().at(0).isOn()) {
                chosen.push_back(id);
            }
        }
        app.tabs("Specials").tap();
        return chosen;
    }
};
VELMORA_IN_BOTH_WIDTHS(SpecialsList);

TEST_P(SpecialsList, ListsEverySpecialWithItsPriceOnlyWhenItHasOne) {
    auto& app = launchOnSpecials();
    auto options = app.pickers("Selected").descendants(ui::Role::Option);
    EXPECT_EQ(options.labels(),
              (std::vector<std::string>{"Comfort, " + euros(790), "Plain", "Ghost, " + euros(10)}));
    EXPECT_EQ(app.pickers("Selected").value(), "Comfort, " + euros(790));
    EXPECT_EQ(app.textFields("Special description").value(), "Mats and sensors");
    EXPECT_FALSE(app.textFields("Special description").isEnabled());
    EXPECT_EQ(app.textFields("Special description").fact("axis"), "vertical");
}

TEST_P(SpecialsList, ChoosingASpecialSwitchesOnExactlyItsAccessories) {
    auto& app = launchOnSpecials();
    // Comfort is already selected at launch, so the test first moves to Plain to make the later
    // choice of Comfort a real change.
    app.pickers("Selected").select("Plain");
    EXPECT_TRUE(chosenAccessories(app).empty());
    app.tabs("Accessories").tap();
    // A3 is not one of Comfort's accessories; with it on, the test fails if choosing a special
    // merely adds switches and leaves the others alone.
    app.tables("Accessories").rows().containing("A3").switches().at(0).setOn(true);
    app.tabs("Specials").tap();

    app.pickers("Selected").select("Comfort");
    EXPECT_EQ(chosenAccessories(app), (std::vector<std::string>{"A1", "A2"}));
    // Included accessories cost nothing extra.
    EXPECT_EQ(app.element("AccessoryPrice").value(), euros(0));
}

TEST_P(SpecialsList, ASpecialWhoseIdsNameNoAccessoryChoosesNone) {
    auto& app = launchOnSpecials();
    app.pickers("Selected").select("Ghost");
    EXPECT_TRUE(chosenAccessories(app).empty());
    // The description shows that Ghost was really selected, which an empty accessory list alone
    // would not prove.
    EXPECT_EQ(app.textFields("Special description").value(), "Nothing real");
}

} // namespace
