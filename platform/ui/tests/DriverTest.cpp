// The in-process driver: queries, their errors, and element identity across updates.
#include "platform/ui/UI.h"
#include "platform/ui/testing/App.h"

#include <gtest/gtest.h>

namespace ui = platform::ui;
using ui::testing::App;
using ui::testing::QueryError;

namespace {

// Two elements deliberately share the identifier "Same", a button and a text, so that queries have
// something ambiguous to narrow. The button "Add" has a different identifier, "Plus", which keeps
// lookups by label and by identifier apart.
struct Screen : ui::View {
    ui::Node body(ui::Context& cx) const override {
        auto count = cx.state("count", 0);
        return ui::VStack{
            ui::Text(std::to_string(count.get())).accessibilityIdentifier("Total"),
            ui::Button("Add", [count] { count.set(count.get() + 1); })
                .accessibilityIdentifier("Plus"),
            ui::Button("Reset", [count] { count.set(0); }).accessibilityIdentifier("Same"),
            ui::Text("note").accessibilityIdentifier("Same"),
        };
    }
};

TEST(Queries, FindByIdentifierOrLabelAndNarrowByRoleAndPosition) {
    App app(Screen{});
    EXPECT_EQ(app.buttons("Add").identifier(), "Plus");
    EXPECT_EQ(app.buttons("Plus").label(), "Add");
    EXPECT_EQ(app.element("Same").count(), 2u);
    EXPECT_EQ(app.element("Same").matching(ui::Role::Text).label(), "note");
    // Matches are in tree order, and the Reset button is declared before the note.
    EXPECT_EQ(app.element("Same").at(0).label(), "Reset");
    EXPECT_EQ(app.buttons().count(), 2u);
    EXPECT_FALSE(app.buttons("Missing").exists());
}

// The query `total` is made once, before any tap, and read after each change. It gives the new
// number because a query stores its steps and not the element it found.
TEST(Queries, ActionsSettleBeforeReturningAndQueriesSeeTheNewTree) {
    App app(Screen{});
    auto total = app.element("Total");
    app.buttons("Add").tap();
    app.buttons("Add").tap();
    EXPECT_EQ(total.label(), "2");
    app.buttons("Reset").tap();
    EXPECT_EQ(total.label(), "0");
}

TEST(Queries, AmbiguousOrMissingMatchesFailWithTheTreeInTheMessage) {
    App app(Screen{});
    try {
        // Two elements match, so the tap fails during the lookup and no action reaches the app.
        app.element("Same").tap();
        FAIL() << "expected an ambiguity error";
    } catch (const QueryError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("2 elements match"), std::string::npos) << message;
        EXPECT_NE(message.find("button \"Add\" id=\"Plus\""), std::string::npos) << message;
    }
    EXPECT_THROW(app.buttons("Nothing").label(), QueryError);
    // Here exactly one element matches; the error comes from performing the action, not from the
    // lookup.
    EXPECT_THROW(app.element("Total").tap(), QueryError); // a text accepts no tap
}

TEST(ElementTree, KeysStayTheSameAcrossUpdatesAndEventsAddressElementsByKey) {
    App app(Screen{});
    std::string key = app.buttons("Add").get().key;
    // Goes to the window directly, without a query. Errors then surface as EventError, both for an
    // unknown key and for an action the element does not accept, such as setting text on a button.
    app.window().perform({key, ui::ActionKind::Tap});
    EXPECT_EQ(app.buttons("Add").get().key, key);
    EXPECT_EQ(app.element("Total").label(), "1");
    EXPECT_THROW(app.window().perform({"no/such/key", ui::ActionKind::Tap}), ui::EventError);
    EXPECT_THROW(app.window().perform({key, ui::ActionKind::SetText, "x"}), ui::EventError);
}

// A view of its own that shows a note only while a flag is on: when only it runs again, its
// part of the tree grows and shrinks without its parent running.
struct Note : ui::View {
    ui::Node body(ui::Context& cx) const override {
        auto shown = cx.state("shown", true);
        if (!shown.get()) {
            return ui::Node();
        }
        return ui::Button("Hide", [shown] { shown.set(false); }).accessibilityIdentifier("Hide");
    }
};

// Reads no state itself. Hiding the note changes state that belongs to Note, which is what lets
// Note run again alone.
struct NoteScreen : ui::View {
    ui::Node body(ui::Context&) const override {
        return ui::VStack{Note{}, ui::Text("below").accessibilityIdentifier("Below")};
    }
};

TEST(ElementTree, AViewThatRanAgainWithFewerElementsLeavesNoneBehind) {
    App app(NoteScreen{});
    app.buttons("Hide").tap();
    EXPECT_FALSE(app.buttons("Hide").exists());
    // The sibling after the removed button must survive, so the shrunken part may not take its
    // neighbour along.
    EXPECT_EQ(app.element("Below").label(), "below");
}

// Settling with nothing to do must leave the revision as it is, so that a changed number can be
// taken to mean a changed tree.
TEST(ElementTree, RevisionGrowsOnlyWhenTheTreeChanged) {
    App app(Screen{});
    auto before = app.window().revision();
    app.window().settle();
    EXPECT_EQ(app.window().revision(), before);
    app.buttons("Add").tap();
    EXPECT_GT(app.window().revision(), before);
}

} // namespace
