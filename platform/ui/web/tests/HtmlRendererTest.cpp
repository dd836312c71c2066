// Drawing element trees as HTML: roles, names and identifiers for tools, safe text, layout facts.
#include "platform/ui/web/HtmlRenderer.h"

#include "platform/foundation/Bundle.h"
#include "testsupport/TemporaryFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace ui = platform::ui;
namespace web = platform::ui::web;

namespace {

// Builds small element trees by hand, draws them through HtmlRenderer and checks the resulting
// text. Trees are put together from the inside out, because children are held by value and a later
// change to a local element does not reach the copy in its parent. Where the exact markup matters
// the tests search for a substring; where just the attributes of one tag matter they read that tag
// back with startTagWith, which leaves the attribute order free.
ui::Element make(ui::Role role, std::string key, std::string label = {}) {
    ui::Element element;
    element.role = role;
    element.key = std::move(key);
    element.label = std::move(label);
    return element;
}

// The handler does nothing because no test here calls it; what counts is that it is set, which the
// renderer shows as data-actions="tap".
std::shared_ptr<const ui::ActionHandlers> tappable() {
    auto actions = std::make_shared<ui::ActionHandlers>();
    actions->tap = [] {};
    return actions;
}

// The content is wrapped in a Window element, so the result also holds the window's own markup.
// Checks that something is absent therefore cover that markup too.
std::string render(std::vector<ui::Element> content,
                   std::optional<ui::SizeClass> sizeClass = ui::SizeClass::Compact) {
    ui::Element window = make(ui::Role::Window, "window");
    window.children = std::move(content);
    return web::HtmlRenderer::render(window, sizeClass);
}

bool contains(const std::string& html, const std::string& part) {
    return html.find(part) != std::string::npos;
}

// A start tag read back into its name and attributes, so tests say what an element carries
// rather than in which order the renderer writes it.
struct StartTag {
    std::string name;
    std::map<std::string, std::string> attributes; // a bare attribute has an empty value

    bool has(const std::string& attribute) const { return attributes.count(attribute) != 0; }
    // A missing attribute reads as "(none)" and a bare one as an empty string, so a comparison
    // with an expected value fails visibly in both cases. Use has() for bare attributes such as
    // disabled.
    std::string operator[](const std::string& attribute) const {
        auto found = attributes.find(attribute);
        return found == attributes.end() ? "(none)" : found->second;
    }
};

// The first start tag carrying attribute="value"; an empty name when none does.
StartTag startTagWith(const std::string& html, const std::string& attribute,
                      const std::string& value) {
    // The leading space ties the match to the start of an attribute name: a search for id must not
    // stop inside data-testid.
    const std::size_t at = html.find(" " + attribute + "=\"" + value + "\"");
    if (at == std::string::npos) {
        return {};
    }
    // Goes back to the bracket that opens the tag and forward to the one that closes it, leaving
    // for example: button type="button" data-key="b". This works as long as attribute values hold
    // no raw angle brackets, which the renderer has to escape.
    const std::size_t open = html.rfind('<', at);
    const std::string tag = html.substr(open + 1, html.find('>', at) - open - 1);
    // Group 1 is the name and group 2 the value between the quotes. For a bare attribute group 2
    // takes no part in the match and converts to an empty string.
    static const std::regex attributePattern(R"re(\s([\w:-]+)(?:="([^"]*)")?)re");
    StartTag read{tag.substr(0, tag.find(' ')), {}};
    // The iterator refers into tag without copying it, so tag has to be a named string that
    // outlives the loop.
    for (std::sregex_iterator it(tag.begin(), tag.end(), attributePattern), end; it != end; ++it) {
        read.attributes[(*it)[1]] = (*it)[2];
    }
    return read;
}

TEST(HtmlRenderer, AppTextsAndKeysCannotBecomeMarkup) {
    auto text = make(ui::Role::Text, "t", "<img src=x onerror=alert(1)> & \"quoted\"");
    auto button = make(ui::Role::Button, "row:\"><script>", "Go");
    button.identifier = "id\" onclick=\"x";
    button.actions = tappable();
    std::string html = render({text, button});
    EXPECT_FALSE(contains(html, "<img")) << html;
    EXPECT_FALSE(contains(html, "<script>")) << html;
    // Looks for the quote that would end the id value early. The word onclick may still appear
    // inside the value, as long as the quote before it is escaped.
    EXPECT_FALSE(contains(html, "\" onclick=")) << html;
    EXPECT_TRUE(contains(html, "&lt;img src=x onerror=alert(1)&gt; &amp; &quot;quoted&quot;"));
}

TEST(HtmlRenderer, ControlsCarryIdentifierRoleNameAndState) {
    auto button = make(ui::Role::Button, "b", "-5%");
    button.identifier = "DiscountButton";
    button.actions = tappable();
    auto disabled = make(ui::Role::Button, "d", "Submit order");
    // A disabled button keeps its handler, and data-actions still lists tap; the disabled
    // attribute alone tells the two states apart.
    disabled.actions = tappable();
    disabled.enabled = false;
    auto toggle = make(ui::Role::Switch, "s", "Add accessories price to final price");
    toggle.identifier = "AddAccessoryPrice";
    // A switch carries its state as text: the value "1" has to come out as aria-checked="true".
    toggle.value = "1";
    auto actions = std::make_shared<ui::ActionHandlers>();
    actions->setOn = [](bool) {};
    toggle.actions = actions;

    std::string html = render({button, disabled, toggle});
    // The identifier is also the HTML id, the one attribute that reaches the desktop's
    // accessibility tree; the element's key, which events name, travels apart from it.
    StartTag discount = startTagWith(html, "data-key", "b");
    EXPECT_EQ(discount.name, "button") << html;
    EXPECT_EQ(discount["data-testid"], "DiscountButton");
    EXPECT_EQ(discount["id"], "DiscountButton");
    EXPECT_EQ(discount["data-actions"], "tap");
    EXPECT_TRUE(contains(html, ">-5%</button>"));
    StartTag submit = startTagWith(html, "data-key", "d");
    EXPECT_EQ(submit["data-actions"], "tap");
    EXPECT_EQ(submit["type"], "button");
    EXPECT_TRUE(submit.has("disabled"));
    EXPECT_FALSE(submit.has("id")) << "an element without an identifier has no id";
    StartTag toggleTag = startTagWith(html, "data-testid", "AddAccessoryPrice");
    EXPECT_EQ(toggleTag["id"], "AddAccessoryPrice");
    // Found by role and not by identifier, so the test does not require the identifier and the
    // switch role to sit on the same tag.
    StartTag control = startTagWith(html, "role", "switch");
    EXPECT_EQ(control["aria-checked"], "true");
    EXPECT_EQ(control["aria-label"], "Add accessories price to final price");
}

TEST(HtmlRenderer, SortableHeadersTellTheirSortState) {
    auto table = make(ui::Role::Table, "table");
    table.identifier = "Vehicle";
    auto header = make(ui::Role::HeaderRow, "h");
    // The three headers cover the three outcomes: a value and a tap handler give that sort
    // direction, a tap handler without a value gives "none", and a header without a handler gets
    // no aria-sort.
    auto model = make(ui::Role::ColumnHeader, "h/0", "Model");
    model.value = "ascending";
    model.actions = tappable();
    auto price = make(ui::Role::ColumnHeader, "h/1", "Price");
    price.actions = tappable();
    auto plain = make(ui::Role::ColumnHeader, "h/2", "Note");
    header.children = {model, price, plain};
    auto row = make(ui::Role::Row, "row:1");
    row.selected = true;
    row.actions = tappable();
    row.children = {make(ui::Role::Cell, "row:1/0")};
    table.children = {header, row};

    std::string html = render({table});
    EXPECT_TRUE(contains(html, "data-testid=\"Vehicle\"")) << html;
    EXPECT_TRUE(contains(html, "aria-sort=\"ascending\"><span class=\"header-title\">Model"));
    EXPECT_TRUE(contains(html, "aria-sort=\"none\"><span class=\"header-title\">Price"));
    // The bracket directly after scope="col" shows that no aria-sort follows it on a header that
    // cannot be tapped.
    EXPECT_TRUE(contains(html, "scope=\"col\"><span class=\"header-title\">Note"));
    EXPECT_TRUE(contains(html, "aria-selected=\"true\""));
}

TEST(HtmlRenderer, ASheetIsAModalDialogAndTheWindowBehindItIsInert) {
    auto sheet = make(ui::Role::Sheet, "sheet");
    auto actions = std::make_shared<ui::ActionHandlers>();
    actions->dismiss = [] {};
    sheet.actions = actions;
    auto bar = make(ui::Role::NavigationBar, "bar", "Help");
    bar.children = {make(ui::Role::Heading, "bar/title", "Help")};
    sheet.children = {bar};
    // The sheet is passed as a sibling of the text, yet it must end up outside the window-content
    // element: were it inside, the inert attribute would disable the sheet as well.
    std::string html = render({make(ui::Role::Text, "t", "behind"), sheet});
    EXPECT_TRUE(contains(html, " class=\"window-content\" inert>")) << html;
    StartTag dialog = startTagWith(html, "role", "dialog");
    EXPECT_EQ(dialog["aria-modal"], "true");
    // The sheet element was made without a label, so its accessible name has to come from the
    // navigation bar inside it.
    EXPECT_EQ(dialog["aria-label"], "Help");
    EXPECT_TRUE(contains(html, "data-actions=\"dismiss\""));
}

TEST(HtmlRenderer, AnAlertIsACentredAlertDialogNamedByItsTitle) {
    auto title = make(ui::Role::Text, "alert/title", "Hello, Anna!");
    auto message = make(ui::Role::Text, "alert/message", "Have a wonderful day.");
    auto alert = make(ui::Role::Alert, "alert", "Hello, Anna!");
    alert.children = {title, message};
    std::string html = render({make(ui::Role::Text, "t", "behind"), alert});
    EXPECT_TRUE(contains(html, " class=\"window-content\" inert>")) << html;
    EXPECT_TRUE(contains(html, " class=\"sheet-layer alert-layer\">")) << html;
    StartTag dialog = startTagWith(html, "role", "alertdialog");
    EXPECT_EQ(dialog["aria-modal"], "true");
    // The id is the title's key, alert/title, with /title added. The same string must appear as
    // the id of the title's span, or the reference would lead nowhere.
    EXPECT_EQ(dialog["aria-labelledby"], "alert/title/title");
    EXPECT_TRUE(contains(html, "id=\"alert/title/title\">Hello, Anna!</span>"));
    // The opening quote is part of the search, so role="alertdialog" does not count as a match.
    EXPECT_FALSE(contains(html, "role=\"dialog\""));

    // A title with an identifier keeps that as its only id; the alert is then named by text.
    title.identifier = "Greeting";
    // The alert holds copies of its children, so the changed title has to be assigned again before
    // drawing.
    alert.children = {title, message};
    html = render({alert});
    dialog = startTagWith(html, "role", "alertdialog");
    EXPECT_EQ(dialog["aria-modal"], "true") << html;
    EXPECT_EQ(dialog["aria-label"], "Hello, Anna!");
    EXPECT_FALSE(dialog.has("aria-labelledby"));
    EXPECT_EQ(startTagWith(html, "data-testid", "Greeting")["id"], "Greeting");
    EXPECT_TRUE(contains(html, "\"Greeting\">Hello, Anna!</span>"));
}

TEST(HtmlRenderer, BackKeepsItsNameAndShowsTheTitleItReturnsToWithTheNameBeneath) {
    auto actions = std::make_shared<ui::ActionHandlers>();
    actions->back = [] {};
    // Both buttons have the same label and differ in the backTitle fact alone. With it, the
    // visible part holds the name in a span marked short, followed by the title; without it, the
    // name stands by itself in an unmarked span.
    auto titled = make(ui::Role::Button, "titled", "Zurück");
    titled.facts = {{"kind", "navigationBack"}, {"backTitle", "Einstellungen"}};
    titled.actions = actions;
    auto untitled = make(ui::Role::Button, "untitled", "Zurück");
    untitled.facts = {{"kind", "navigationBack"}};
    untitled.actions = actions;

    std::string html = render({titled, untitled});
    StartTag back = startTagWith(html, "data-key", "titled");
    EXPECT_EQ(back["data-actions"], "back") << html;
    EXPECT_EQ(back["aria-label"], "Zurück");
    EXPECT_TRUE(contains(html, "<span class=\"back-fit short\"><span>Zurück</span></span>"
                               "<span class=\"back-fit\"><span>Einstellungen</span></span>"));
    EXPECT_TRUE(contains(html, "<span class=\"back-label\"><span class=\"back-fit\">"
                               "<span>Zurück</span></span></span>"))
        << "without a title the name shows, once";
}

TEST(HtmlRenderer, ContainersAreDrawnWithTheirAriaRoles) {
    // The tree is built from the list item outwards to the split view. All of it is drawn at once,
    // so the loop below also shows that each container draws what it holds.
    auto item = make(ui::Role::ListItem, "item");
    item.children = {make(ui::Role::Text, "item/t", "Vehicles")};
    auto list = make(ui::Role::List, "list");
    list.children = {item};
    auto section = make(ui::Role::Section, "section", "Address");
    section.children = {make(ui::Role::Heading, "section/h", "Address"), list};
    auto form = make(ui::Role::Form, "form");
    form.children = {section};
    auto split = make(ui::Role::SplitView, "split");
    split.children = {form};
    std::string html = render({split});
    for (const char* part :
         {"class=\"split-view\" role=\"group\" aria-roledescription=\"split view\"",
          "class=\"form\" role=\"form\"", "class=\"section\" role=\"group\" aria-label=\"Address\"",
          "<h3 class=\"section-header\">Address</h3>", "class=\"list\" role=\"list\"",
          "class=\"list-row\" role=\"listitem\""}) {
        EXPECT_TRUE(contains(html, part)) << part << " in " << html;
    }
}

TEST(HtmlRenderer, LayoutFactsBecomeStylesInTheOrderTheyWereSet) {
    // Facts apply from the inside out. The first padding comes before the background and becomes
    // padding inside the coloured box; the second comes after it and becomes margin. The frame and
    // the second background no longer fit on the same box, so they go to a layer around it.
    // Swapping two facts would change the picture.
    auto panel = make(ui::Role::Grid, "grid");
    panel.facts = {ui::LayoutFact::of(ui::Padding{ui::Edges::All, 10}),
                   ui::LayoutFact::of(ui::Background{ui::ShapeStyle::SystemBackground}),
                   ui::LayoutFact::of(ui::RoundedRectangle{10, ui::CornerStyle::Continuous}),
                   ui::LayoutFact::of(ui::Padding{ui::Edges::All, 10}),
                   ui::LayoutFact::of(ui::Frame{.maxWidthInfinity = true}),
                   ui::LayoutFact::of(ui::Background{ui::ShapeStyle::SystemGroupedBackground,
                                                     ui::IgnoresSafeArea::All})};
    std::string html = render({panel});
    // The outer frame and background wrap the panel, whose outer padding is space around it.
    EXPECT_TRUE(contains(html, " class=\"layer max-width\" "
                               "style=\"background:var(--grouped-background);\">"))
        << html;
    EXPECT_TRUE(contains(html, "style=\"background:var(--background);border-radius:10px;"
                               "overflow:hidden;padding-top:10px;padding-right:10px;"
                               "padding-bottom:10px;padding-left:10px;margin-top:10px;"));
}

TEST(HtmlRenderer, FactValuesCannotInjectStyles) {
    auto text = make(ui::Role::Text, "t", "x");
    // The value starts like a length and then goes on with a second declaration. Copied as it
    // stands into a style attribute, it would add a background to the element.
    text.facts = {{"minLength", "1px;background:url(http://evil)"}};
    std::string html = render({text});
    EXPECT_FALSE(contains(html, "url(")) << html;
}

// Amounts that do not print as plain decimals (signs, exponents, not-a-number) write no length.
TEST(HtmlRenderer, AmountsThatAreNotPlainNumbersWriteNoLength) {
    // One amount for each form: a sign, a number too large for plain notation, and one that is no
    // number.
    for (double amount : {-5.0, 1e20, std::nan("")}) {
        auto text = make(ui::Role::Text, "t", "x");
        text.facts = {ui::LayoutFact::of(ui::Padding{ui::Edges::All, amount}),
                      ui::LayoutFact::of(ui::Frame{.width = amount, .height = amount}),
                      ui::LayoutFact::of(ui::RoundedRectangle{amount})};
        std::string html = render({text});
        // The whole page is searched, so these strings may not come from the window's own markup
        // either. "width:" also matches the end of max-width:, which makes the check stricter than
        // its name suggests.
        for (const char* property : {"padding-", "width:", "height:", "border-radius:"}) {
            EXPECT_FALSE(contains(html, property)) << amount << ": " << html;
        }
    }
}

TEST(HtmlRenderer, SystemImagesAreDrawnFromTheIconSet) {
    auto label = make(ui::Role::Label, "l", "Specials");
    label.facts = {{"systemImage", "sparkles"}};
    // A symbol the set does not know is drawn as the help-square icon and keeps its name as
    // aria-label, so the gap shows on the page and to assistive tools.
    auto unknown = make(ui::Role::Image, "i", "no.such.symbol");
    unknown.facts = {{"systemImage", "no.such.symbol"}};
    std::string html = render({label, unknown});
    EXPECT_TRUE(contains(html, "icon-tabler-sparkles\"")) << html;
    EXPECT_TRUE(contains(html, "icon-tabler-help-square")) << html;
    EXPECT_TRUE(contains(html, "role=\"img\" aria-label=\"no.such.symbol\""));
}

TEST(HtmlRenderer, AppsDrawSymbolsTheSetLacksInTheirOwnResources) {
    const testsupport::TemporaryFolder bundle("system-images");
    bundle.write("SystemImages/car.2.svg", R"(<svg class="own-car"></svg>)");
    // The main bundle is shared by the whole process. It is put back right after drawing and
    // before the checks, so later tests find the bundle they expect.
    const auto previous = platform::foundation::Bundle::main();
    platform::foundation::Bundle::setMain(platform::foundation::Bundle(bundle.path()));
    auto own = make(ui::Role::Image, "i", "car.2");
    own.facts = {{"systemImage", "car.2"}};
    // This symbol has no file in the temporary bundle and must still come from the icon set: an
    // app's own images add to the set and do not replace it.
    auto setIcon = make(ui::Role::Image, "j", "sparkles");
    setIcon.facts = {{"systemImage", "sparkles"}};
    std::string html = render({own, setIcon});
    platform::foundation::Bundle::setMain(previous);
    EXPECT_TRUE(contains(html, R"(<svg class="own-car"></svg>)")) << html;
    EXPECT_TRUE(contains(html, "icon-tabler-sparkles")) << html;
}

} // namespace
