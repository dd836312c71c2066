/*
 * Exercises moving between screens: pushing and popping in a navigation host, choosing pages in a
 * split view, and deleting list rows by swiping. The tests tap links and back controls, then read
 * the navigation bar's title and the elements present to tell which screen is showing. A shared
 * list of numbers serves as the root of a host and, in one test, as the detail of a split view,
 * where both kinds of back control meet. The split view is tested at regular and compact width,
 * because the width decides whether one or both columns are in the tree.
 */
#include "platform/ui/Form.h"
#include "platform/ui/List.h"
#include "platform/ui/NavigationHost.h"
#include "platform/ui/NavigationLink.h"
#include "platform/ui/NavigationSplitView.h"
#include "platform/ui/SwipeActions.h"
#include "platform/ui/UI.h"
#include "platform/ui/testing/App.h"

#include <gtest/gtest.h>

namespace ui = platform::ui;
using ui::testing::App;

namespace {

// A pushed screen with its own state and a button that closes it through dismiss.
class CounterScreen : public ui::View {
public:
    explicit CounterScreen(int number) : number_(number) {}
    // Each screen links to one numbered one higher, so the chain has no end. It works because
    // wrapping a CounterScreen in a Node does not run its body; otherwise building the first
    // screen would never finish.
    ui::Node body(ui::Context& cx) const override {
        auto taps = cx.state("taps", 0);
        auto dismiss = cx.dismiss();
        return ui::VStack{
            ui::Button("Count", [taps] { taps.set(taps.get() + 1); }),
            ui::Text(std::to_string(taps.get())).accessibilityIdentifier("taps"),
            ui::Button("Done", [dismiss] { dismiss(); }),
            ui::NavigationLink("Next", ui::Node(CounterScreen(number_ + 1))),
        }
            .navigationTitle(std::to_string(number_));
    }

private:
    int number_;
};

// Offers both kinds of link. The rows carry an int and depend on the destination declared around
// the list to turn it into a screen. The toolbar link brings its own screen, number 0, and needs
// no destination.
ui::Node numberList() {
    std::vector<ui::Node> rows;
    for (int number : {1, 2}) {
        rows.push_back(ui::NavigationLink::value(ui::TextContent(std::to_string(number)), number));
    }
    return ui::NavigationDestination<int>(
        ui::List(rows).navigationTitle("Numbers").toolbar(
            {ui::NavigationLink("New", ui::Node(CounterScreen(0)))}),
        [](const int& number) { return ui::Node(CounterScreen(number)); });
}

// Popping discards the pushed screen's state: `taps` reaches 1, and after going back and opening
// the same number again it starts from 0.
TEST(NavigationHost, ValueLinksPushTheirDestinationAndBackPopsWithFreshState) {
    App app{ui::NavigationHost(numberList())};
    app.buttons("2").tap();
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "2");
    app.buttons("Count").tap();
    EXPECT_EQ(app.element("taps").label(), "1");
    EXPECT_FALSE(app.buttons("1").exists()) << "the root is hidden under a pushed screen";

    app.back();
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "Numbers");
    app.buttons("2").tap();
    EXPECT_EQ(app.element("taps").label(), "0");
}

TEST(NavigationHost, DismissPopsThePushedScreenAndToolbarLinksPushTheirScreen) {
    App app{ui::NavigationHost(numberList())};
    app.buttons("New").tap();
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "0");
    EXPECT_TRUE(app.descendants(ui::Role::NavigationBar).buttons("Back").exists());
    app.buttons("Done").tap();
    EXPECT_TRUE(app.buttons("1").exists());
    // Only the root is left after Done, so there is no screen to go back to and back() throws.
    EXPECT_THROW(app.back(), ui::testing::QueryError);
}

// The back control keeps its name for tools; the title it shows is the screen's it returns to.
TEST(NavigationHost, BackShowsTheTitleOfTheScreenBelowAtEveryDepth) {
    App app{ui::NavigationHost(numberList())};
    // A function rather than a stored element, so each check looks at the bar as it is after the
    // latest push or pop.
    auto back = [&app] { return app.descendants(ui::Role::NavigationBar).buttons("Back"); };
    app.buttons("2").tap();
    EXPECT_EQ(back().fact("backTitle"), "Numbers");
    app.buttons("Next").tap();
    EXPECT_EQ(app.descendants(ui::Role::NavigationBar).label(), "3");
    // Two screens are pushed by now, yet the tree holds one back control, for the topmost screen
    // only.
    EXPECT_EQ(back().count(), 1u);
    EXPECT_EQ(back().fact("backTitle"), "2");
    app.back();
    EXPECT_EQ(back().fact("backTitle"), "Numbers");
}

// The missing destination is noticed when the link is tapped, not when the list is built. The
// error is a std::logic_error and passes through the driver unchanged; it is not a QueryError.
TEST(NavigationHost, ValueLinkWithoutADestinationSaysWhatIsMissing) {
    App app{ui::NavigationHost(ui::List({ui::NavigationLink::value("Lost", 7)}))};
    try {
        app.buttons("Lost").tap();
        FAIL() << "pushing a value without a destination must fail";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("No navigation destination for int"),
                  std::string::npos)
            << error.what();
    }
}

enum class Page { First, Second };

ui::Node splitView(ui::State<std::optional<Page>> selection) {
    // "Off" carries the same value as "Second" but is disabled, which shows that disabling belongs
    // to the row and not to the value.
    auto sidebar = ui::SelectionList<Page>(
        selection.binding(), {ui::NavigationLink::value("First", Page::First),
                              ui::NavigationLink::value("Second", Page::Second),
                              ui::NavigationLink::value("Off", Page::Second).disabled(true)});
    // With no selection the comparison with Page::Second below is false, so the detail falls back
    // to the first page.
    std::optional<Page> page = selection.get();
    return ui::NavigationSplitView<Page>(
        selection.binding(), sidebar,
        ui::Text(page == Page::Second ? "second page" : "first page"));
}

class SplitHolder : public ui::View {
public:
    ui::Node body(ui::Context& cx) const override {
        return splitView(cx.state("selection", std::optional<Page>()));
    }
};

// At this width the sidebar stays in the tree after a choice, so "First" can still be found beside
// the second page.
TEST(NavigationSplitView, RegularWidthShowsBothColumnsAndTheSelectedRow) {
    App app(SplitHolder(), {.horizontalSizeClass = ui::SizeClass::Regular});
    EXPECT_TRUE(app.staticTexts("first page").exists()) << "no selection shows the first page";
    app.buttons("Second").tap();
    EXPECT_TRUE(app.staticTexts("second page").exists());
    EXPECT_TRUE(app.descendants(ui::Role::ListItem).containing("Second").at(0).isSelected());
    EXPECT_TRUE(app.buttons("First").exists());
    EXPECT_FALSE(app.buttons("Off").isEnabled());
}

// In one column the selection decides what is shown: none means the sidebar, a value means the
// detail. Back therefore returns to the sidebar by clearing the selection.
TEST(NavigationSplitView, CompactWidthShowsOneColumnAndBackClearsTheSelection) {
    App app(SplitHolder(), {.horizontalSizeClass = ui::SizeClass::Compact});
    EXPECT_FALSE(app.staticTexts("first page").exists());
    app.buttons("Second").tap();
    EXPECT_TRUE(app.staticTexts("second page").exists());
    EXPECT_FALSE(app.buttons("First").exists());
    app.back();
    EXPECT_TRUE(app.buttons("First").exists());
    EXPECT_FALSE(app.staticTexts("second page").exists());
}

// A split view whose sidebar has a title and whose detail pushes screens of its own.
class TitledSplit : public ui::View {
public:
    ui::Node body(ui::Context& cx) const override {
        auto selection = cx.state("selection", std::optional<Page>());
        auto sidebar = ui::NavigationStack(
            ui::SelectionList<Page>(selection.binding(),
                                    {ui::NavigationLink::value("First", Page::First)})
                .navigationTitle("Pages"));
        // The detail is a host with a stack of its own, so in compact width there are two things
        // back can do: pop that stack or leave the detail.
        return ui::NavigationSplitView<Page>(selection.binding(), sidebar,
                                             ui::NavigationHost(numberList()));
    }
};

// Steps through the levels: Pages, then Numbers, then screen 2. Back first returns to Numbers by
// popping the host, and next to Pages by leaving the detail. At each level one bar is expected,
// with a single back control naming the screen below, and none at the top.
TEST(NavigationSplitView, CollapsedDetailHasOneBarWhoseBackLeadsOneScreenUp) {
    App app(TitledSplit(), {.horizontalSizeClass = ui::SizeClass::Compact});
    auto bars = [&app] { return app.descendants(ui::Role::NavigationBar); };
    app.buttons("First").tap();
    ASSERT_EQ(bars().count(), 1u) << app.dump();
    EXPECT_EQ(bars().label(), "Numbers");
    EXPECT_EQ(app.buttons("Back").count(), 1u) << "the split view's back control joins the bar";
    EXPECT_EQ(bars().buttons("Back").fact("backTitle"), "Pages");

    app.buttons("2").tap();
    EXPECT_EQ(app.buttons("Back").count(), 1u) << app.dump();
    EXPECT_EQ(bars().buttons("Back").fact("backTitle"), "Numbers");
    app.back();
    EXPECT_EQ(bars().label(), "Numbers") << "back pops the detail before it leaves the detail";
    app.back();
    EXPECT_EQ(bars().label(), "Pages");
    EXPECT_FALSE(app.buttons("Back").exists());
}

class Deletable : public ui::View {
public:
    ui::Node body(ui::Context& cx) const override {
        auto names = cx.state("names", std::vector<std::string>{"a", "b", "c"});
        std::vector<ui::Node> rows;
        for (const auto& name : names.get()) {
            // Captures a copy of the name, since the loop variable refers into the list. The list
            // itself is read when the action runs, so a deletion works on the names present at
            // that time.
            auto remove = [names, name] {
                auto kept = names.get();
                std::erase(kept, name);
                names.set(kept);
            };
            // The name serves as the row's id, so a row keeps its identity when one above it is
            // removed and its position changes.
            rows.push_back(
                ui::SwipeActions(ui::Text(name),
                                 {ui::Button("Delete", remove, ui::ButtonRole::Destructive)
                                      .accessibilityIdentifier("Delete " + name)})
                    .id(name));
        }
        return ui::List(rows);
    }
};

// Shows two ways to the same action: a full swipe on the row and a tap on its button. Deleting b
// and then c leaves a. The labels checked are those of texts, so the Delete buttons do not appear
// among them.
TEST(SwipeActions, FullSwipeRunsTheFirstActionAndTheButtonStaysReachable) {
    App app{Deletable()};
    app.descendants(ui::Role::ListItem).containing("b").swipeDelete();
    EXPECT_EQ(app.staticTexts().labels(), (std::vector<std::string>{"a", "c"}));
    app.element("Delete c").tap();
    EXPECT_EQ(app.staticTexts().labels(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(app.element("Delete a").fact("buttonRole"), "destructive");
}

} // namespace
