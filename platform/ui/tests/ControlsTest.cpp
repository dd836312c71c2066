// Built-in views: what elements they make and how user actions reach their bindings.
#include "platform/ui/UI.h"
#include "platform/ui/testing/App.h"

#include <gtest/gtest.h>

namespace ui = platform::ui;
using ui::testing::App;

namespace {

struct Fruit {
    std::string id;
    std::string name;
    int price;
    bool operator==(const Fruit&) const = default;
};

// The starting order Pear, Apple, Fig differs from all four sorted orders used below, by name or
// price and in either direction. A sort that did nothing would therefore show up in the tests.
std::vector<Fruit> basket() {
    return {{"f1", "Pear", 30}, {"f2", "Apple", 120}, {"f3", "Fig", 5}};
}

// The comparison is three-way: negative, zero or positive, as std::string::compare returns it.
ui::KeyPathComparator<Fruit> byName() {
    return {"name", [](const Fruit& a, const Fruit& b) { return a.name.compare(b.name); }};
}
ui::KeyPathComparator<Fruit> byPrice() {
    // The sign of the difference gives the order: Fig at 5 against Pear at 30 gives -25, so Fig
    // comes first. Prices this small cannot overflow the subtraction.
    return {"price", [](const Fruit& a, const Fruit& b) { return a.price - b.price; }};
}

// A table that keeps its rows sorted by the current descriptors, like the configurator's tables.
struct FruitTable : ui::View {
    ui::Node body(ui::Context& cx) const override {
        auto fruits = cx.state("fruits", basket());
        // The initial descriptor marks Name as the sort column but does not sort the rows. Sorting
        // happens in onChange, when the order changes.
        auto order = cx.state("order", std::vector<ui::KeyPathComparator<Fruit>>{byName()});
        auto selected = cx.state("selected", std::optional<std::string>{});
        return ui::Table<Fruit>({
                                    .rows = fruits.get(),
                                    .id = [](const Fruit& fruit) { return fruit.id; },
                                    .selection = selected.binding(),
                                    .sortOrder = order.binding(),
                                    .columns = {{"Name", byName(),
                                                 [](const Fruit& f) { return ui::Text(f.name); }},
                                                {"Price", byPrice(),
                                                 [](const Fruit& f) {
                                                     return ui::Text(std::to_string(f.price));
                                                 },
                                                 ui::ColumnAlignment::Numeric}},
                                })
            .accessibilityIdentifier("Fruits")
            .onChange(order.get(), [fruits](const auto&, const auto& now) {
                // Writes the sorted rows back to the state, so the next sort starts from the order
                // now shown. The captured `fruits` handle is read when the callback runs, not when
                // the body is built.
                fruits.set(ui::sorted(fruits.get(), now));
            });
    }
};

// Reads the name column from top to bottom through the first child of each row. at(0) throws if a
// row has no cells, which ends the test with an error instead of reading past the end.
std::vector<std::string> firstColumn(App& app) {
    std::vector<std::string> names;
    for (const auto& row : app.tables("Fruits").rows().all()) {
        names.push_back(row.children.at(0).label);
    }
    return names;
}

// Follows the header through its states: a tap on another column sorts ascending and empties the
// old column's value, and a second tap on the same column reverses the order.
TEST(Table, RowsKeepTheirOrderUntilAHeaderIsTappedThenSortAndReverse) {
    App app(FruitTable{});
    EXPECT_EQ(firstColumn(app), (std::vector<std::string>{"Pear", "Apple", "Fig"}));
    // The header already says "ascending" although the rows are still in basket order, because the
    // table shows the descriptor and leaves sorting to the view.
    EXPECT_EQ(app.descendants(ui::Role::ColumnHeader, "Name").value(), "ascending");

    app.tables("Fruits").sortBy("Price");
    EXPECT_EQ(firstColumn(app), (std::vector<std::string>{"Fig", "Pear", "Apple"}));
    EXPECT_EQ(app.descendants(ui::Role::ColumnHeader, "Price").value(), "ascending");
    EXPECT_EQ(app.descendants(ui::Role::ColumnHeader, "Name").value(), "");

    app.tables("Fruits").sortBy("Price");
    EXPECT_EQ(firstColumn(app), (std::vector<std::string>{"Apple", "Pear", "Fig"}));
    EXPECT_EQ(app.descendants(ui::Role::ColumnHeader, "Price").value(), "descending");
}

// Selection is held as the fruit's id. Apple (f2) is tapped at position 1 and must still be the
// selected row at position 2 after sorting. A selection kept by position would end up on Fig.
TEST(Table, TappingARowSelectsItByIdentity) {
    App app(FruitTable{});
    app.tables("Fruits").rows().at(1).tap();
    EXPECT_TRUE(app.tables("Fruits").rows().at(1).isSelected());
    EXPECT_FALSE(app.tables("Fruits").rows().at(0).isSelected());
    app.tables("Fruits").sortBy("Name"); // Name was first: now descending
    EXPECT_EQ(firstColumn(app), (std::vector<std::string>{"Pear", "Fig", "Apple"}));
    EXPECT_TRUE(app.tables("Fruits").rows().at(2).isSelected());
}

// Runs the same view at both widths. Header and cells are checked separately, since both have to
// drop the Price column for the table to stay consistent.
TEST(Table, CompactWidthShowsOnlyTheFirstColumn) {
    App regular(FruitTable{}, {.horizontalSizeClass = ui::SizeClass::Regular});
    EXPECT_EQ(regular.descendants(ui::Role::ColumnHeader).count(), 2u);
    EXPECT_EQ(regular.tables().rows().at(0).cells().count(), 2u);
    // Cell 1 is the price, whose column was declared with Numeric alignment; the cell itself
    // carries that as a fact.
    EXPECT_EQ(regular.tables().rows().at(0).cells().at(1).fact("alignment"), "numeric");

    App compact(FruitTable{}, {.horizontalSizeClass = ui::SizeClass::Compact});
    EXPECT_EQ(compact.descendants(ui::Role::ColumnHeader).labels(),
              std::vector<std::string>{"Name"});
    EXPECT_EQ(compact.tables().rows().at(0).cells().count(), 1u);
}

// A picker whose entries are composed of two texts, with a separate text below that echoes the
// stored choice. The echo lets a test see what was written to the state, apart from what the
// picker displays.
struct Chooser : ui::View {
    ui::Node body(ui::Context& cx) const override {
        auto choice = cx.state("choice", std::optional<std::string>{"b"});
        std::vector<ui::Node> entries;
        for (std::string name : {"a", "b", "c"}) {
            // The tag is wrapped in an optional so that its type is that of the picker's
            // selection. A plain string would be a different type from the one the binding holds.
            entries.push_back(ui::HStack{ui::Text("Item " + name), ui::Text(name + "!")}
                                  .tag(std::optional<std::string>(name))
                                  .id(name));
        }
        return ui::VStack{
            ui::Picker<std::optional<std::string>>("Choice", choice.binding(), entries)
                .accessibilityIdentifier("Choice"),
            ui::Text(choice.get().value_or("none")).accessibilityIdentifier("shown"),
        };
    }
};

TEST(Picker, ShowsTheChosenEntryAndWritesTheTagOfTheEntryTheUserSelects) {
    App app(Chooser{});
    // The initial choice is "b", and the picker's value joins the texts of that entry with a
    // comma: "Item b" and "b!".
    EXPECT_EQ(app.pickers("Choice").value(), "Item b, b!");
    // Names the entry by its first text alone, while the value written to the state is the tag
    // "c".
    app.pickers("Choice").select("Item c");
    EXPECT_EQ(app.element("shown").label(), "c");
    EXPECT_EQ(app.pickers("Choice").value(), "Item c, c!");
    // No entry shows this text, so select() fails by itself before any action is sent to the app.
    EXPECT_THROW(app.pickers("Choice").select("Item z"), ui::testing::QueryError);
}

enum class Page { One, Two };

struct Tabs : ui::View {
    ui::Node body(ui::Context& cx) const override {
        auto page = cx.state("page", Page::One);
        return ui::TabView<Page>(
            page.binding(),
            {ui::Text("first page").tabItem(ui::Label("One", "1.circle")).tag(Page::One),
             ui::Text("second page").tabItem(ui::Label("Two", "2.circle")).tag(Page::Two)});
    }
};

// The content of the tab that is not selected is absent from the tree, not just hidden, so
// exists() is enough to tell the pages apart. Both tab controls remain available.
TEST(TabView, ShowsOnlyTheSelectedTabsContentAndSwitchesOnTap) {
    App app(Tabs{});
    EXPECT_TRUE(app.staticTexts("first page").exists());
    EXPECT_FALSE(app.staticTexts("second page").exists());
    EXPECT_TRUE(app.tabs("One").isSelected());
    // The image name is recorded on the tab's first child, not on the tab element itself.
    EXPECT_EQ(app.tabs("Two").get().children.at(0).fact("systemImage"), "2.circle");

    app.tabs("Two").tap();
    EXPECT_FALSE(app.staticTexts("first page").exists());
    EXPECT_TRUE(app.staticTexts("second page").exists());
    EXPECT_TRUE(app.tabs("Two").isSelected());
}

// Places a field bound to state beside one bound to a constant. The echo text is built from the
// state, so it changes only if an edit really reached the binding.
struct Form : ui::View {
    ui::Node body(ui::Context& cx) const override {
        auto text = cx.state("text", std::string("ab"));
        auto on = cx.state("on", false);
        return ui::VStack{
            ui::TextField("Editable", text.binding()).keyboardType(ui::KeyboardType::DecimalPad),
            ui::TextField("Fixed", ui::Binding<std::string>::constant("const")),
            ui::Toggle("Switch", on.binding()),
            ui::Text(text.get() + (on.get() ? " on" : " off")).accessibilityIdentifier("echo"),
        };
    }
};

TEST(Controls, TextFieldsWriteEveryEditAndConstantBindingsIgnoreThem) {
    App app(Form{});
    // "ä" takes two bytes in UTF-8 but has to arrive as one edit; splitting it would send broken
    // text in between. The field goes from "ab" to "abc" to "abcä".
    app.textFields("Editable").typeText("cä");
    EXPECT_EQ(app.element("echo").label(), "abcä off");
    EXPECT_EQ(app.textFields("Editable").fact("keyboardType"), "decimalPad");
    app.textFields("Editable").clearText();
    EXPECT_EQ(app.element("echo").label(), " off");

    // Each character is added to the value read at that moment. As the constant ignores edits, the
    // field is sent "constx", "consty" and "constz", and still shows "const".
    app.textFields("Fixed").typeText("xyz");
    EXPECT_EQ(app.textFields("Fixed").value(), "const");
}

// Covers both ways to change a switch: setOn(), which sends the wanted state, and tap(), which
// flips the present one. Both must reach the same binding, as the echo and isOn() show.
TEST(Controls, SwitchesShowAndSetTheirBinding) {
    App app(Form{});
    EXPECT_FALSE(app.switches("Switch").isOn());
    app.switches("Switch").setOn(true);
    EXPECT_TRUE(app.switches("Switch").isOn());
    EXPECT_EQ(app.element("echo").label(), "ab on");
    app.switches("Switch").tap();
    EXPECT_FALSE(app.switches("Switch").isOn());
}

struct Presenting : ui::View {
    ui::Node body(ui::Context& cx) const override {
        auto shown = cx.state("shown", false);
        // The sheet's content is a view of its own so that dismiss is taken from its own context.
        // Called from there, it closes the sheet that holds it.
        struct SheetContent : ui::View {
            ui::Node body(ui::Context& inner) const override {
                auto dismiss = inner.dismiss();
                return ui::NavigationStack(
                    ui::Button("Close", [dismiss] { dismiss(); }).navigationTitle("Sheet"));
            }
        };
        return ui::NavigationStack(
            ui::Text("main")
                .navigationTitle("Main")
                .navigationBarTitleDisplayMode(ui::TitleDisplayMode::Inline)
                .toolbar({ui::Button(ui::Label("Open", "plus"), [shown] { shown.set(true); })})
                .sheet(shown.binding(), [] { return SheetContent{}; }));
    }
};

// The bar belongs to the stack, yet its title, display mode and button come from modifiers on the
// content inside. The toolbar button is the bar's second child.
TEST(Navigation, TitleAndToolbarItemsAppearInTheNavigationBar) {
    App app(Presenting{});
    auto bar = app.descendants(ui::Role::NavigationBar).at(0).get();
    EXPECT_EQ(bar.label, "Main");
    EXPECT_EQ(bar.fact("titleDisplayMode"), "inline");
    EXPECT_EQ(bar.children.at(1).role, ui::Role::Button);
    EXPECT_EQ(bar.children.at(1).label, "Open");
}

// Closes the sheet in both ways: from inside through its Close button, and from outside through
// dismissSheet(). Opening it again in between shows that the first closing left it ready to be
// presented once more.
TEST(Sheets, PresentOverTheWindowAndCloseByDismissActionOrSystemDismissal) {
    App app(Presenting{});
    EXPECT_EQ(app.sheets().count(), 0u);
    app.buttons("Open").tap();
    ASSERT_EQ(app.sheets().count(), 1u);
    // The sheet is the last child of the root, beside the window's content and not inside the view
    // that presents it.
    EXPECT_EQ(app.tree().children.back().role, ui::Role::Sheet);
    EXPECT_EQ(app.sheets().descendants(ui::Role::NavigationBar).label(), "Sheet");

    app.buttons("Close").tap();
    EXPECT_EQ(app.sheets().count(), 0u);

    app.buttons("Open").tap();
    app.dismissSheet();
    EXPECT_EQ(app.sheets().count(), 0u);
    // With no sheet presented there is nothing to dismiss, and the call throws instead of passing
    // silently.
    EXPECT_THROW(app.dismissSheet(), ui::testing::QueryError);
}

// Facts form a list, not a map: the two paddings stay separate entries, before and after the
// background and clip shape. The grid's own alignment and spacing come first. The frame lists the
// width that was given and its default alignment, but no height.
TEST(Layout, ModifiersRecordTheirFactsInOrder) {
    App app(ui::Grid{ui::GridRow{ui::Text("a"), ui::EmptyCell()}}
                .padding(10)
                .background(ui::ShapeStyle::SystemBackground, ui::IgnoresSafeArea::All)
                .clipShape(ui::RoundedRectangle{10, ui::CornerStyle::Continuous})
                .padding(10)
                .frame({.width = 40}));
    auto grid = app.descendants(ui::Role::Grid).get();
    std::vector<std::string> facts;
    for (const auto& fact : grid.facts) {
        facts.push_back(fact.name + "=" + fact.value);
    }
    EXPECT_EQ(facts,
              (std::vector<std::string>{"alignment=center", "spacing=default", "padding=all 10",
                                        "background=systemBackground ignoresSafeArea=all",
                                        "clipShape=roundedRectangle cornerRadius=10 continuous",
                                        "padding=all 10", "frame=width=40 alignment=center"}));
}

} // namespace
