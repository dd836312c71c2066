// Patches between two trees: applied to the page of the first, they give the page of the second,
// and they are as small as the change.
#include "platform/ui/web/PageUpdate.h"

#include "platform/ui/Window.h"
#include "platform/ui/web/HtmlRenderer.h"
#include "platform/ui/web/tests/DemoApp.h"

#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace ui = platform::ui;
namespace web = platform::ui::web;
using Kind = web::PagePatch::Kind;

namespace {

// Checks patches by playing the page's part: the old tree is drawn, the patches are applied to
// that text, and the result must equal the new tree drawn from scratch. patchesBetween does this
// for hand-built trees and returns the patches, so a test can go on to check their number, kind
// and target. The last test does the same with a live Window, using its own record of the change
// instead of two trees. Patches find their place through data-k marks, so keys have to be unique
// within a tree.
ui::Element make(ui::Role role, std::string key, std::string label = {},
                 std::vector<ui::Element> children = {}) {
    ui::Element element;
    element.role = role;
    element.key = std::move(key);
    element.label = std::move(label);
    element.children = std::move(children);
    return element;
}

// Every call makes a new handler object, so two trees built alike still hold different ones. Tests
// that expect one patch for one changed text rely on this not counting as a change.
std::shared_ptr<const ui::ActionHandlers> tappable() {
    auto actions = std::make_shared<ui::ActionHandlers>();
    actions->tap = [] {};
    return actions;
}

// Child keys grow from the row's key: r1 has the cell r1/0, which has the text r1/0/t. A row that
// keeps its key therefore keeps those of its descendants too.
ui::Element row(const std::string& key, const std::string& text, bool selected = false) {
    auto element =
        make(ui::Role::Row, key, {},
             {make(ui::Role::Cell, key + "/0", {}, {make(ui::Role::Text, key + "/0/t", text)})});
    element.selected = selected;
    element.actions = tappable();
    return element;
}

ui::Element listItem(const std::string& key) {
    return make(ui::Role::ListItem, key, {}, {make(ui::Role::Text, key + "/t", key)});
}

// A window like the configurator's main screen: a title bar, a table, a panel of texts.
ui::Element screen(std::vector<ui::Element> rows, std::string total = "100 €",
                   std::vector<ui::Element> listRows = {}) {
    // The header goes in front of the rows given, so the table has one even when rows is empty. As
    // rows is taken by value, the caller's vector is not changed.
    auto header = make(ui::Role::HeaderRow, "table/h", {},
                       {make(ui::Role::ColumnHeader, "table/h/0", "Model")});
    rows.insert(rows.begin(), header);
    auto table = make(ui::Role::Table, "table", {}, std::move(rows));
    table.identifier = "Vehicle";
    auto totalText = make(ui::Role::Text, "panel/total", std::move(total));
    totalText.identifier = "FinalPrice";
    auto panel = make(ui::Role::Grid, "panel", {},
                      {make(ui::Role::GridRow, "panel/0", {},
                            {make(ui::Role::Text, "panel/0/t", "Final price"), totalText})});
    panel.facts = {ui::LayoutFact::of(ui::Padding{ui::Edges::All, 10}),
                   ui::LayoutFact::of(ui::Background{ui::ShapeStyle::SystemBackground})};
    auto bar = make(ui::Role::NavigationBar, "stack/bar", "Velmorator",
                    {make(ui::Role::Heading, "stack/bar/title", "Velmorator")});
    auto stack =
        make(ui::Role::NavigationStack, "stack", {},
             {bar, make(ui::Role::VStack, "stack/v", {},
                        {table, panel, make(ui::Role::List, "list", {}, std::move(listRows))})});
    return make(ui::Role::Window, "window", {}, {stack});
}

std::string render(const ui::Element& window) {
    return web::HtmlRenderer::render(window, ui::SizeClass::Regular);
}

// The extent of the element whose start tag holds `data-k="mark"` in `html`.
std::pair<size_t, size_t> markedExtent(const std::string& html, const std::string& mark) {
    // The space and the closing quote make this an exact match, so the mark of one element is not
    // found within a longer one.
    size_t attribute = html.find(" data-k=\"" + mark + "\"");
    if (attribute == std::string::npos) {
        ADD_FAILURE() << "no part marked " << mark << " in " << html;
        return {0, 0};
    }
    size_t start = html.rfind('<', attribute);
    // Group 1 holds the slash of a closing tag, group 2 the name and group 3 the slash of a tag
    // that closes itself. A raw > inside an attribute value would end the match too early.
    static const std::regex tag(R"(<(/?)([a-zA-Z0-9]+)[^>]*?(/?)>)");
    static const std::set<std::string> voidTags{"input", "hr", "br", "img", "path"};
    int depth = 0;
    for (auto it = std::sregex_iterator(html.begin() + static_cast<long>(start), html.end(), tag);
         it != std::sregex_iterator(); ++it) {
        const auto& match = *it;
        bool closing = match[1].length() > 0;
        bool selfClosing = match[3].length() > 0 || voidTags.contains(match[2].str());
        // Depth counts the open tags. For <tr><td><span>A</span></td></tr> it runs 1, 2, 3, 2, 1,
        // 0, and the tag that brings it to 0 ends the element. Void and self-closing tags add
        // nothing, since no closing tag follows to take it back.
        depth += closing ? -1 : selfClosing ? 0 : 1;
        if (depth == 0) {
            // The search began at start, so match positions count from there and start has to be
            // added to get an offset into html.
            return {start, static_cast<size_t>(match.position()) + start + match.length()};
        }
    }
    ADD_FAILURE() << "unbalanced markup after " << mark;
    return {0, 0};
}

// What the page does with the patches.
std::string patched(std::string html, const std::vector<web::PagePatch>& patches) {
    // The extent is looked up again for each patch, because earlier patches shift the offsets. The
    // order counts as well: a patch may be aimed at an element that an earlier one inserted.
    for (const auto& patch : patches) {
        auto [start, end] = markedExtent(html, patch.target);
        switch (patch.kind) {
        case Kind::Replace:
            html.replace(start, end - start, patch.html);
            break;
        case Kind::Remove:
            html.erase(start, end - start);
            break;
        case Kind::InsertAfter:
            html.insert(end, patch.html);
            break;
        case Kind::InsertBefore:
            html.insert(start, patch.html);
            break;
        }
    }
    return html;
}

// The page keeps only the topmost layer live itself, so leave that out of the comparison.
std::string withoutInert(std::string html) {
    // Removes the string wherever it occurs, even in texts. Both sides of a comparison go through
    // this, so they stay comparable.
    return std::regex_replace(html, std::regex(" inert"), "");
}

std::vector<web::PagePatch> patchesBetween(const ui::Element& before, const ui::Element& after) {
    auto patches = web::pageUpdate(before, after);
    EXPECT_TRUE(patches.has_value()) << "only a whole page would do";
    // EXPECT_TRUE lets the function go on, so the empty optional must be caught here before it is
    // read. The empty list then fails the caller's check on the number of patches.
    if (!patches) {
        return {};
    }
    EXPECT_EQ(withoutInert(patched(render(before), *patches)), withoutInert(render(after)));
    return *patches;
}

TEST(PageUpdate, AnUnchangedTreeNeedsNoPatch) {
    auto tree = screen({row("r1", "A"), row("r2", "B")});
    // An empty list means there is nothing to do; it differs from nullopt, which means that
    // patches cannot do the job.
    EXPECT_EQ(web::pageUpdate(tree, tree), std::vector<web::PagePatch>{});
}

TEST(PageUpdate, ATextThatChangedIsReplacedAlone) {
    auto patches = patchesBetween(screen({row("r1", "A")}), screen({row("r1", "A")}, "95 €"));
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].kind, Kind::Replace);
    EXPECT_EQ(patches[0].target, web::patchMark("panel/total"));
    EXPECT_TRUE(patches[0].html.starts_with("<span data-k=")) << patches[0].html;
}

TEST(PageUpdate, RowsArePatchedWholeAndOnlyTheRowsThatChanged) {
    // Each row changes in its own way: r1 loses the selection, r2 gains it and r3 gets a new text.
    // The patches are expected in the order of the rows, and each brings a whole tr, even where
    // one cell's text is all that changed.
    std::vector<ui::Element> before{row("r1", "A", true), row("r2", "B"), row("r3", "C")};
    std::vector<ui::Element> after{row("r1", "A"), row("r2", "B", true), row("r3", "C 2")};
    auto patches = patchesBetween(screen(before), screen(after));
    ASSERT_EQ(patches.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(patches[i].target, web::patchMark("r" + std::to_string(i + 1)));
        EXPECT_TRUE(patches[i].html.starts_with("<tr")) << patches[i].html;
    }
}

TEST(PageUpdate, RowsThatComeAndGoAreInsertedAndRemovedByKey) {
    // The kinds are those expected for one container; the loop doubles them because the same keys
    // go into the table and the list.
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
        std::vector<Kind> kinds;
    };
    // A new row is placed after the one before it, or before the next when it comes first. The
    // table's header does not count as a row before it, so adding "a" ahead of "b" gives
    // InsertBefore in the table just as in the list.
    std::vector<Case> cases{
        {"removed in the middle", {"a", "b", "c"}, {"a", "c"}, {Kind::Remove}},
        {"added at the end", {"a"}, {"a", "b", "c"}, {Kind::InsertAfter, Kind::InsertAfter}},
        {"added at the start", {"b", "c"}, {"a", "b", "c"}, {Kind::InsertBefore}},
        {"one for another", {"a", "b"}, {"a", "c"}, {Kind::Remove, Kind::InsertAfter}},
    };
    for (const auto& c : cases) {
        auto table = [](const std::vector<std::string>& keys) {
            std::vector<ui::Element> rows;
            std::vector<ui::Element> items;
            for (const auto& key : keys) {
                rows.push_back(row(key, key));
                // The prefix keeps the list's keys apart from the table's; with equal keys a patch
                // could hit the wrong element.
                items.push_back(listItem("item-" + key));
            }
            return screen(rows, "100 €", items);
        };
        auto patches = patchesBetween(table(c.before), table(c.after));
        std::vector<Kind> kinds;
        for (const auto& patch : patches) {
            kinds.push_back(patch.kind);
        }
        std::vector<Kind> expected = c.kinds; // the table's rows, then the list's
        expected.insert(expected.end(), c.kinds.begin(), c.kinds.end());
        EXPECT_EQ(kinds, expected) << c.name;
    }
}

TEST(PageUpdate, MovedRowsRedrawTheirContainer) {
    // Both keys survive but in another order. No patch kind moves an element, so one Replace of
    // the table is expected instead of a removal and an insertion.
    auto patches = patchesBetween(screen({row("a", "A"), row("b", "B")}),
                                  screen({row("b", "B"), row("a", "A")}));
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].target, web::patchMark("table"));
}

TEST(PageUpdate, ALayoutChangeRedrawsTheParentThatLaysItOut) {
    auto before = screen({row("r1", "A")});
    // A full copy, so the edit below leaves before alone. Its path runs from the window through
    // stack, vertical stack, panel and first grid row to the total's text.
    auto after = before;
    // The first grid row's cells fix the grid's column alignment.
    after.children[0].children[1].children[1].children[0].children[1].setFact("gridColumnAlignment",
                                                                              "trailing");
    auto patches = patchesBetween(before, after);
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].target, web::patchMark("panel"));
}

TEST(PageUpdate, SheetsComeAndGoAsLayersOverTheWindow) {
    auto plain = screen({row("r1", "A")});
    auto withSheet = plain;
    withSheet.children.push_back(make(ui::Role::Sheet, "sheet", {},
                                      {make(ui::Role::NavigationBar, "sheet/bar", "Help",
                                            {make(ui::Role::Heading, "sheet/bar/title", "Help")}),
                                       make(ui::Role::Text, "sheet/t", "Info")}));

    auto opened = patchesBetween(plain, withSheet);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, Kind::InsertAfter);
    // The window's content has a fixed mark of its own, not one derived from a key. The new layer
    // goes in after it and leaves the content untouched.
    EXPECT_EQ(opened[0].target, "content");

    auto renamed = withSheet;
    // The path leads to the heading in the sheet's bar, the one label that changes. As the sheet's
    // own start tag carries that title, replacing the heading would leave the old name behind.
    renamed.children.back().children[0].children[0].label = "Hilfe";
    auto relabelled = patchesBetween(withSheet, renamed);
    ASSERT_EQ(relabelled.size(), 1u) << "the sheet is named by its title";
    EXPECT_EQ(relabelled[0].target, web::patchMark("sheet"));

    auto closed = patchesBetween(withSheet, plain);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].kind, Kind::Remove);
}

TEST(PageUpdate, ANewWindowContentNeedsTheWholePage) {
    auto other = screen({});
    // Nothing but the key differs here, and that is enough: the content then counts as another
    // element.
    other.children[0].key = "other-stack";
    EXPECT_EQ(web::pageUpdate(screen({}), other), std::nullopt);
}

// Looks at an element before its children and returns the first match. The pointer leads into the
// tree passed in, so it is valid only while that tree exists unchanged.
const ui::Element* firstWhere(const ui::Element& element,
                              const std::function<bool(const ui::Element&)>& wanted) {
    if (wanted(element)) {
        return &element;
    }
    for (const auto& child : element.children) {
        if (const ui::Element* found = firstWhere(child, wanted)) {
            return found;
        }
    }
    return nullptr;
}

// A user's steps through a live window, each with what it is addressed to.
struct Step {
    std::string name;
    std::function<bool(const ui::Element&)> target;
    ui::ActionKind action = ui::ActionKind::Tap;
    std::string text;
    bool onlyWhatChanged = false; // the window replaces parts of its tree, not all of it
};

std::function<bool(const ui::Element&)> withId(std::string identifier) {
    // The identifier is captured by value because the predicate is kept in a Step and runs long
    // after this call has returned.
    return [identifier](const ui::Element& e) { return e.identifier == identifier; };
}

std::function<bool(const ui::Element&)> with(ui::Role role, std::string label) {
    return [role, label](const ui::Element& e) { return e.role == role && e.label == label; };
}

std::function<bool(const ui::Element&)> fruitRow(int index) {
    return [index](const ui::Element& e) {
        // The slash and the end of the key bound the match, so fruitRow(1) does not also accept a
        // row F11.
        return e.role == ui::Role::Row && e.key.ends_with("/row:F" + std::to_string(index));
    };
}

// After each step the window's record of what changed patches the page it had into the page it
// has, and the tree it kept up to date is the tree it builds afresh.
TEST(PageUpdate, AWindowPatchesItsPageFromWhatItsViewsChanged) {
    ui::Window window(web::demo::makeDemoApp(), {.horizontalSizeClass = ui::SizeClass::Regular});
    // The steps share one window and build on each other: row F4 is selected after Add was
    // pressed, CloseHelp is looked for once the sheet is open, and Note once the Order tab is
    // chosen. Reordering them can leave a step without its target.
    const std::vector<Step> steps{
        {"select a row", fruitRow(1), ui::ActionKind::Tap, {}, true},
        {"select another row", fruitRow(2), ui::ActionKind::Tap, {}, true},
        {"type a discount", withId("Discount"), ui::ActionKind::SetText, "12", true},
        {"press a button", withId("DiscountButton"), ui::ActionKind::Tap, {}, true},
        {"add a row", with(ui::Role::Button, "Add"), ui::ActionKind::Tap, {}, true},
        {"select the new row", fruitRow(4), ui::ActionKind::Tap, {}, true},
        {"sort by price", with(ui::Role::ColumnHeader, "Price"), ui::ActionKind::Tap, {}, true},
        {"open the sheet", with(ui::Role::Button, "Help")},
        {"close the sheet", withId("CloseHelp")},
        {"switch tabs", with(ui::Role::Tab, "Order")},
        {"type a note", withId("Note"), ui::ActionKind::SetText, "ripe", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // A copy, because perform changes the window's tree while target still points into this
        // one and the old page is drawn from it further down.
        ui::Element before = window.tree();
        const ui::Element* target = firstWhere(before, step.target);
        ASSERT_NE(target, nullptr) << before.dump();
        window.perform({target->key, step.action, step.text});
        const ui::Element& after = window.tree();
        if (step.onlyWhatChanged) {
            EXPECT_FALSE(window.lastChange().previousTree.has_value());
        }
        // The change record belongs to the step just performed, so it has to be read before the
        // window is touched again below.
        auto patches = web::pageUpdate(window.lastChange(), after);
        ASSERT_TRUE(patches.has_value()) << "only a whole page would do";
        EXPECT_EQ(withoutInert(patched(render(before), *patches)), withoutInert(render(after)));

        // The page is kept as text because after refers to the window's own tree. Setting the size
        // class to its present value then makes the window build the tree afresh, and a part that
        // was not kept up to date would show as a difference.
        std::string kept = render(after);
        window.setHorizontalSizeClass(window.horizontalSizeClass());
        EXPECT_EQ(render(window.tree()), kept);
    }
}

} // namespace
