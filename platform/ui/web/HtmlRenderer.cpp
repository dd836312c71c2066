/*
 * Turns a tree of elements into HTML text, either a whole window or one part of it that replaces
 * the same part in the page. Each call uses a fresh renderer that appends to out_ while it walks
 * the tree depth first. element() wraps an element in its layout layers and drawn() picks the
 * method for its kind or role. Most of those methods begin with open(), which writes the shared
 * attributes and leaves the tag unclosed for more. The fields marked_, insideRow_, insideBar_ and
 * alertTitle_ carry context from an ancestor to the tags drawn below it.
 */
#include "platform/ui/web/HtmlRenderer.h"

#include "platform/ui/web/Assets.h"
#include "platform/ui/web/LayoutStyle.h"

#include <algorithm>
#include <array>

namespace platform::ui::web {

namespace {

// acceptedActions() offers only the kinds listed here, in this order, so the attribute text for an
// element does not depend on how its handlers were set up. A kind left out of the list would not
// be announced through open().
constexpr std::array actionsInOrder{ActionKind::Tap,         ActionKind::SetText, ActionKind::SetOn,
                                    ActionKind::SwipeDelete, ActionKind::Dismiss, ActionKind::Back};

// "tap setOn": what the page may send for this element, matched with [data-actions~=tap].
std::string acceptedActions(const Element& element) {
    std::string out;
    for (ActionKind kind : actionsInOrder) {
        if (element.accepts(kind)) {
            out += (out.empty() ? "" : " ") + std::string(actionName(kind));
        }
    }
    return out;
}

std::string factOr(const Element& element, std::string_view name, std::string fallback = {}) {
    return element.fact(name).value_or(std::move(fallback));
}

// CSS alignment class of a table column or grid column.
std::string alignmentClass(const std::string& alignment) {
    // The result starts with a space because it is appended straight to another class name. An
    // empty or unknown alignment counts as leading, unlike in flexAlignment(), where it counts as
    // center.
    if (alignment == "trailing" || alignment == "numeric") {
        return " align-trailing";
    }
    if (alignment == "center") {
        return " align-center";
    }
    return " align-leading";
}

// Serves both directions: leading and top are the start of the cross axis, trailing and bottom its
// end. Anything else, an empty text included, is centered.
std::string flexAlignment(const std::string& alignment) {
    if (alignment == "leading" || alignment == "top") {
        return "flex-start";
    }
    if (alignment == "trailing" || alignment == "bottom") {
        return "flex-end";
    }
    return "center";
}

std::string gap(const std::string& spacing) {
    if (spacing.empty() || spacing == "default") {
        return std::to_string(static_cast<int>(defaultSpacing)) + "px";
    }
    // Only digits and dots of modest length get into the style, so a fact cannot add CSS of its
    // own: "8" gives "8px", while "-4" or "8px;color:red" gives "0".
    if (spacing.find_first_not_of("0123456789.") != std::string::npos || spacing.size() > 12) {
        return "0";
    }
    return spacing + "px";
}

// Views that take the width offered to them instead of their content's width.
bool isFlexible(const Element& element) {
    for (const auto& fact : element.facts) {
        if (const auto* frame = std::get_if<Frame>(&fact.layout)) {
            // The first Frame fact settles it: with a fixed width even a text field is not
            // flexible. A negative width means that none is set, and then the role decides.
            if (frame->width >= 0) {
                return false;
            }
            break;
        }
    }
    switch (element.role) {
    case Role::TextField:
    case Role::Spacer:
    case Role::Table:
    case Role::Picker:
    case Role::Divider:
        return true;
    default:
        return false;
    }
}

// These children of the window are drawn as layers above the content rather than inside it;
// window() uses this test to split the two groups.
bool isPresentation(const Element& element) {
    return element.role == Role::Sheet || element.role == Role::Alert;
}

// The first element of `role` with a label (and with this label, when one is given), in order.
const Element* firstLabelled(const Element& element, Role role, const std::string* label) {
    std::vector<const Element*> pending{&element};
    while (!pending.empty()) {
        const Element* current = pending.back();
        pending.pop_back();
        if (current->role == role && !current->label.empty() &&
            (label == nullptr || current->label == *label)) {
            return current;
        }
        // Children are pushed last to first so that the first one is popped next. With children A
        // and B, the stack takes B then A, and everything below A is visited before B, which is
        // document order.
        for (auto child = current->children.rbegin(); child != current->children.rend(); ++child) {
            pending.push_back(&*child);
        }
    }
    return nullptr;
}

const Element* firstHeading(const Element& element) {
    return firstLabelled(element, Role::Heading, nullptr);
}

const Element* firstText(const Element& element, const std::string& label) {
    return firstLabelled(element, Role::Text, &label);
}

// The HTML id of an alert's title, which names the alert.
std::string titleId(const Element& title) {
    // Both the title and the attribute that points to it build the id here, so the two stay equal.
    // An alert title with key "k1" gets "k1/title".
    return title.key + "/title";
}
// Playwright finds an identifier as data-testid; the platform's accessibility tree sees only the
// HTML id. Identifiers may repeat: the page's morphing matches only ids that are unique on both
// sides, so a repeated one just loses that hint.
std::string identifierAttributes(const Element& element) {
    if (element.identifier.empty()) {
        return {};
    }
    std::string identifier = escapeHtml(element.identifier);
    return " data-testid=\"" + identifier + "\" id=\"" + identifier + '"';
}

std::string inputMode(const std::string& keyboard) {
    if (keyboard == "decimalPad") {
        return "decimal";
    }
    if (keyboard == "numberPad") {
        return "numeric";
    }
    if (keyboard == "phonePad") {
        return "tel";
    }
    if (keyboard == "emailAddress") {
        return "email";
    }
    // An unknown or missing keyboard type falls back to the ordinary keyboard.
    return "text";
}

} // namespace

// Both kinds of quotes are replaced as well, so the result fits into element text and into quoted
// attribute values alike. Bytes of multi-byte UTF-8 characters match no case and pass through
// unchanged.
std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        // HTML cannot carry a NUL character, so it becomes U+FFFD, the replacement character.
        case '\0':
            out += "&#xFFFD;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Shortens a key of any length to 11 characters that need no escaping in an attribute. The same
// key gives the same mark in every rendering, which lets a newly drawn part be matched with the
// one in the page.
std::string patchMark(std::string_view key) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (char c : key) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    std::string out;
    // Six bits go into each character, lowest first. Ten characters cover 60 of the 64 bits and
    // the eleventh takes the remaining four, so no bit of the hash is lost.
    for (int i = 0; i < 11; ++i, hash >>= 6) {
        out += digits[hash & 63];
    }
    return out;
}

std::string HtmlRenderer::render(const Element& root, std::optional<SizeClass> sizeClass) {
    HtmlRenderer renderer;
    renderer.window(root, sizeClass);
    // A member is not moved implicitly on return; without std::move the whole text would be
    // copied.
    return std::move(renderer.out_);
}

std::string HtmlRenderer::part(const Element& element, Placement placement,
                               const Surroundings& surroundings) {
    HtmlRenderer renderer;
    // In a full rendering, ancestors set these two while they are being drawn. A part is drawn
    // without its ancestors, so the caller has to supply them, or a bar button would get the class
    // of an ordinary button and an alert's title would lose its id.
    renderer.insideBar_ = surroundings.insideBar;
    renderer.alertTitle_ = surroundings.alertTitle;
    switch (placement) {
    case Placement::Element:
        renderer.element(element);
        break;
    case Placement::TableRow:
        // The cell tag follows from the row's role, just as table() chooses it, so a header row
        // keeps its "th" cells when it is drawn alone.
        renderer.tableRow(element, element.role == Role::HeaderRow ? "th" : "td");
        break;
    case Placement::ListRow:
        renderer.listRow(element);
        break;
    case Placement::Layer:
        renderer.layer(element, false);
        break;
    }
    return std::move(renderer.out_);
}

const Element* HtmlRenderer::alertTitle(const Element& alert) {
    // The same search that alert() makes, so a title drawn through part() is recognized as it
    // would be in the whole alert. The result is null if the alert has no label or no text below
    // it repeats that label; otherwise it points into the given tree.
    return firstText(alert, alert.label);
}

std::string HtmlRenderer::patchMarkAttribute() {
    if (marked_ == nullptr) {
        return {};
    }
    std::string out = " data-k=\"" + patchMark(marked_->key) + '"';
    // Taking the mark clears it, so it lands on the first tag written for the element and on no
    // other. For an element with wrapping layers that is the outermost layer, not the element's
    // own tag.
    marked_ = nullptr;
    return out;
}

// Writes a start tag without its closing '>', so that the caller can add attributes and must then
// close it. The layout's classes are appended without a separator and so must bring their own
// leading space. Likewise extraStyle follows the layout's CSS directly, which has to end its last
// declaration.
void HtmlRenderer::open(const char* tag, const Element& element, std::string classes,
                        const std::string& extraStyle) {
    LayoutStyle style = layoutStyle(element);
    classes += style.classes;
    if (!element.enabled) {
        classes += " disabled";
    }
    out_ += '<';
    out_ += tag;
    out_ += patchMarkAttribute();
    out_ += " class=\"" + escapeHtml(classes) + '"';
    if (std::string css = style.css + extraStyle; !css.empty()) {
        out_ += " style=\"" + escapeHtml(css) + '"';
    }
    out_ += identifierAttributes(element);
    // The key is written only if there is an action to send with it, so an element that accepts
    // nothing has neither attribute.
    if (std::string actions = acceptedActions(element); !actions.empty()) {
        out_ += " data-key=\"" + escapeHtml(element.key) + "\" data-actions=\"" + actions + '"';
    }
}

void HtmlRenderer::symbol(const std::string& systemName) {
    out_ += "<span class=\"symbol\" aria-hidden=\"true\">";
    // The result is markup and goes in unescaped. The surrounding span is hidden from assistive
    // tools, so the name has to come from the element around the symbol.
    out_ += systemImageSvg(systemName);
    out_ += "</span>";
}

void HtmlRenderer::children(const Element& element) {
    for (const auto& child : element.children) {
        // The parameter hides the method of the same name, hence the explicit this.
        this->element(child);
    }
}

void HtmlRenderer::element(const Element& element) {
    // A navigation bar may draw nothing at all, so it cannot be patched on its own.
    if (insideRow_ == 0 && element.role != Role::NavigationBar) {
        // Within a row nothing below the row gets a mark; the outermost row is the smallest unit
        // that can be matched there.
        marked_ = &element;
    }
    std::vector<LayoutStyle> layers = layoutLayers(element);
    // Layers are wrapped from the last, which is outermost, down to index 1. Index 0 is skipped
    // because the element's own tag takes its style while it is drawn. Three layers thus give two
    // divs around the element. The list must hold at least one entry, or size() - 1 would wrap
    // around.
    for (size_t layer = layers.size() - 1; layer > 0; --layer) {
        out_ += "<div" + patchMarkAttribute() + " class=\"layer" +
                escapeHtml(layers[layer].classes) + "\" style=\"" + escapeHtml(layers[layer].css) +
                "\">";
    }
    drawn(element);
    // A mark that no tag has taken must not stay behind, or the next tag written would carry this
    // element's key.
    marked_ = nullptr;
    for (size_t layer = layers.size() - 1; layer > 0; --layer) {
        out_ += "</div>";
    }
}

void HtmlRenderer::drawn(const Element& element) {
    // A known kind wins over the role. An unknown kind makes drawnAsKind() return false, and the
    // role then decides as if there were no kind.
    if (auto kind = element.fact("kind"); kind && drawnAsKind(element, *kind)) {
        return;
    }
    switch (element.role) {
    case Role::NavigationBar:
        return navigationBar(element);
    case Role::VStack:
    case Role::HStack:
    case Role::Toolbar:
        return stack(element);
    case Role::Grid:
        return grid(element);
    case Role::Text:
        return text(element);
    case Role::Image:
        return image(element);
    case Role::Label:
        return label(element);
    case Role::Button:
        return button(element);
    case Role::TextField:
        return textField(element);
    case Role::Switch:
        return toggle(element);
    case Role::Picker:
        return picker(element);
    case Role::Table:
        return table(element);
    case Role::TabBar:
        return tabBar(element);
    case Role::Sheet:
        return sheet(element);
    case Role::Divider:
        return divider(element);
    case Role::Spacer:
        return spacer(element);
    case Role::Heading:
        open("h2", element, "heading");
        out_ += '>' + escapeHtml(element.label) + "</h2>";
        return;
    case Role::ListItem:
        return listRow(element);
    case Role::List:
        return list(element);
    case Role::Form:
        return form(element);
    case Role::Section:
        return section(element);
    case Role::SplitView:
        return splitView(element);
    case Role::Alert:
        return alert(element);
    default:
        // A role without a case of its own still shows its label or children, in a div whose class
        // names the role for the style sheet.
        return container(element, "div", "el el-" + std::string(roleName(element.role)));
    }
}

// Returns false only before anything has been written, so drawn() can go on to the role without
// leaving half a tag in out_.
bool HtmlRenderer::drawnAsKind(const Element& element, const std::string& kind) {
    if (kind == "scrollView") {
        container(element, "div", "scroll-view");
    } else if (kind == "column") {
        container(element, "div", "column " + factOr(element, "column"));
    } else if (kind == "labeledContent") {
        open("div", element, "labeled-content");
        out_ += " role=\"group\" aria-label=\"" + escapeHtml(element.label) + "\">";
        children(element);
        out_ += "</div>";
    } else if (kind == "swipeActions") {
        open("div", element, "swipe-actions");
        out_ += " hidden>";
        children(element);
        out_ += "</div>";
    } else if (kind == "navigationLink") {
        open("button", element, element.selected ? "nav-link selected" : "nav-link");
        out_ += std::string(" type=\"button\" role=\"link\"") +
                (element.selected ? " aria-current=\"page\"" : "") +
                (element.enabled ? "" : " disabled aria-disabled=\"true\"") + '>';
        // The label stands in only when there are no children; otherwise it would appear next to
        // the content that replaces it.
        if (element.children.empty()) {
            out_ += escapeHtml(element.label);
        }
        children(element);
        out_ += "</button>";
    } else if (kind == "navigationBack") {
        backButton(element);
    } else {
        return false;
    }
    return true;
}

// Tools press it by its name ("Back"); people see the title of the screen it returns to, or
// that name where the title does not fit (the style sheet decides), or the chevron alone.
void HtmlRenderer::backButton(const Element& element) {
    open("button", element, "bar-button back-button");
    out_ += " type=\"button\" aria-label=\"" + escapeHtml(element.label) + "\">";
    symbol("chevron.left");
    out_ += "<span class=\"back-label\">";
    std::string title = factOr(element, "backTitle");
    // Two variants are written only if they differ. With label "Back" and title "Settings" the
    // page gets a short "Back" and a full "Settings"; with no title, or with the title "Back", it
    // gets a single "Back".
    if (!title.empty() && title != element.label) {
        out_ +=
            "<span class=\"back-fit short\"><span>" + escapeHtml(element.label) + "</span></span>";
    }
    out_ += "<span class=\"back-fit\"><span>" + escapeHtml(title.empty() ? element.label : title) +
            "</span></span></span></button>";
}

void HtmlRenderer::form(const Element& element) {
    open("div", element, "form");
    out_ += " role=\"form\">";
    children(element);
    out_ += "</div>";
}

void HtmlRenderer::list(const Element& element) {
    open("div", element, "list");
    out_ += " role=\"list\">";
    for (const auto& row : element.children) {
        // Rows skip element(), so a list item gets no wrapping layers between the list and its
        // row.
        listRow(row);
    }
    out_ += "</div>";
}

// ARIA has no split view; a group that says what it is.
void HtmlRenderer::splitView(const Element& element) {
    open("div", element, "split-view");
    out_ += " role=\"group\" aria-roledescription=\"split view\">";
    children(element);
    out_ += "</div>";
}

void HtmlRenderer::section(const Element& element) {
    open("section", element, "section");
    out_ += " role=\"group\"";
    if (!element.label.empty()) {
        out_ += " aria-label=\"" + escapeHtml(element.label) + '"';
    }
    out_ += '>';
    auto rows = element.children.begin();
    // Only a heading in first place becomes the section's header. It is written from its label
    // alone, without mark, layout or identifier. A heading further down is an ordinary row, drawn
    // as h2.
    if (rows != element.children.end() && rows->role == Role::Heading) {
        out_ += "<h3 class=\"section-header\">" + escapeHtml(rows->label) + "</h3>";
        ++rows;
    }
    out_ += "<div class=\"section-rows\">";
    for (; rows != element.children.end(); ++rows) {
        this->element(*rows);
    }
    out_ += "</div></section>";
}

void HtmlRenderer::listRow(const Element& row) {
    if (row.role != Role::ListItem) {
        // This cannot recurse forever, as drawn() sends only list items back here.
        return element(row);
    }
    if (insideRow_ == 0) {
        // The row sets its own mark because list() and part() come here without passing through
        // element().
        marked_ = &row;
    }
    open("div", row, row.selected ? "list-row selected" : "list-row");
    out_ += " role=\"listitem\"";
    if (row.selected) {
        out_ += " aria-current=\"true\"";
    }
    if (row.accepts(ActionKind::SwipeDelete)) {
        out_ += " data-swipe-delete";
    }
    out_ += '>';
    // A counter rather than a flag, because rows nest: after a table inside a list row ends, the
    // rest of that outer row must still count as inside a row.
    ++insideRow_;
    children(row);
    --insideRow_;
    out_ += "</div>";
}

void HtmlRenderer::container(const Element& element, const char* tag, const std::string& classes) {
    open(tag, element, classes);
    if (element.accepts(ActionKind::Tap)) {
        // A div is neither focusable nor announced as something to press, so one that accepts a
        // tap needs both attributes.
        out_ += " role=\"button\" tabindex=\"0\"";
        if (!element.enabled) {
            out_ += " aria-disabled=\"true\"";
        }
    }
    if (element.accepts(ActionKind::SwipeDelete)) {
        out_ += " data-swipe-delete";
    }
    if (element.selected) {
        out_ += " aria-current=\"true\"";
    }
    out_ += '>';
    if (element.children.empty()) {
        out_ += escapeHtml(element.label);
    }
    children(element);
    out_ += "</";
    out_ += tag;
    out_ += '>';
}

void HtmlRenderer::window(const Element& element, std::optional<SizeClass> sizeClass) {
    // An absent size class compares unequal to Compact, so such a window is drawn as regular.
    bool compact = sizeClass == SizeClass::Compact;
    size_t sheets = static_cast<size_t>(
        std::count_if(element.children.begin(), element.children.end(), isPresentation));
    out_ += std::string("<div class=\"window ") + (compact ? "compact" : "regular") + "\">";
    // While any sheet or alert is open, the content below it takes no input. Its mark is the fixed
    // word "content", which cannot equal that of an element, since patchMark() gives 11
    // characters.
    out_ += sheets > 0 ? "<div data-k=\"content\" class=\"window-content\" inert>"
                       : "<div data-k=\"content\" class=\"window-content\">";
    for (const auto& child : element.children) {
        if (!isPresentation(child)) {
            this->element(child);
        }
    }
    out_ += "</div>";
    // Counts the layers drawn so far. With three of them the comparison sees 1 < 3 and 2 < 3, both
    // inert, then 3 < 3, which leaves the last one usable.
    size_t sheetIndex = 0;
    for (const auto& child : element.children) {
        if (isPresentation(child)) {
            // Only the topmost layer takes input.
            layer(child, ++sheetIndex < sheets);
        }
    }
    out_ += "</div>";
}

void HtmlRenderer::layer(const Element& presentation, bool inert) {
    out_ += "<div data-k=\"" + patchMark(presentation.key) + "\" class=\"sheet-layer" +
            (presentation.role == Role::Alert ? " alert-layer\"" : "\"") +
            (inert ? " inert>" : ">");
    // Calls drawn() instead of element(), because the layer's div already carries the
    // presentation's mark; element() would write the same mark a second time inside it.
    drawn(presentation);
    out_ += "</div>";
}

void HtmlRenderer::navigationBar(const Element& element) {
    const Element* title = nullptr;
    std::vector<const Element*> items;
    std::vector<const Element*> backItems;
    for (const auto& child : element.children) {
        // Only the first heading becomes the title; a later one falls through to the trailing
        // items like any other child.
        if (child.role == Role::Heading && title == nullptr) {
            title = &child;
        } else if (child.fact("kind") == "navigationBack") {
            backItems.push_back(&child);
        } else {
            items.push_back(&child);
        }
    }
    bool canGoBack = element.accepts(ActionKind::Back);
    if (title == nullptr && items.empty() && backItems.empty() && !canGoBack) {
        return;
    }
    out_ += "<header class=\"nav-bar\"" + identifierAttributes(element) +
            "><div class=\"bar-leading\">";
    if (canGoBack) {
        // The header is written without open(), so this button itself carries the bar's key and
        // its back action. Its events therefore belong to the bar, whereas navigationBack children
        // are elements with keys of their own.
        out_ += "<button type=\"button\" class=\"bar-button back-button\" data-key=\"" +
                escapeHtml(element.key) + "\" data-actions=\"back\" aria-label=\"Back\">";
        symbol("chevron.left");
        out_ += "<span>Back</span></button>";
    }
    for (const Element* back : backItems) {
        this->element(*back);
    }
    out_ += "</div>";
    if (title != nullptr) {
        out_ += "<h1 class=\"nav-title\">" + escapeHtml(title->label) + "</h1>";
    } else {
        // An empty title keeps the header at three parts, so the trailing items remain the third
        // one.
        out_ += "<span class=\"nav-title\"></span>";
    }
    out_ += "<div class=\"bar-trailing\">";
    // button() reads this flag to choose the bar's look. It covers only the trailing items; back
    // buttons bring that class themselves.
    insideBar_ = true;
    for (const Element* item : items) {
        this->element(*item);
    }
    insideBar_ = false;
    out_ += "</div></header>";
}

void HtmlRenderer::stack(const Element& element) {
    bool vertical = element.role == Role::VStack;
    // A missing spacing gives the default gap and a missing alignment centers. A spacing of "8"
    // with alignment "top" becomes "gap:8px;align-items:flex-start;".
    std::string style = "gap:" + gap(factOr(element, "spacing")) +
                        ";align-items:" + flexAlignment(factOr(element, "alignment", "center")) +
                        ";";
    open("div", element, vertical ? "vstack" : "hstack", style);
    out_ += '>';
    children(element);
    out_ += "</div>";
}

void HtmlRenderer::grid(const Element& element) {
    // The widest row sets the number of columns, so the vectors below can be indexed by any row's
    // cells. Starting at 1 keeps the column template from being empty when there are no rows.
    size_t columns = 1;
    for (const auto& row : element.children) {
        if (row.role == Role::GridRow) {
            columns = std::max(columns, row.children.size());
        }
    }
    // A column is as wide as its content unless it holds a field that takes the free width.
    std::vector<bool> flexible(columns, false);
    std::vector<std::string> alignment(columns, "center");
    bool firstRow = true;
    for (const auto& row : element.children) {
        if (row.role != Role::GridRow) {
            continue;
        }
        for (size_t column = 0; column < row.children.size(); ++column) {
            const Element& cell = row.children[column];
            flexible[column] = flexible[column] || isFlexible(cell);
            if (firstRow) {
                // Alignment is taken from the first grid row only. Columns which that row does not
                // reach stay centered.
                alignment[column] = factOr(cell, "gridColumnAlignment", "center");
            }
        }
        firstRow = false;
    }
    std::string templateColumns;
    // One flexible cell makes its whole column grow. A label column followed by a field column
    // gives "auto minmax(0,1fr)"; the minimum of 0 lets the field shrink below its content's
    // width.
    for (bool grows : flexible) {
        templateColumns += grows ? "minmax(0,1fr) " : "auto ";
    }
    open("div", element, "grid", "grid-template-columns:" + templateColumns + ";");
    out_ += '>';
    for (const auto& row : element.children) {
        if (row.role != Role::GridRow) {
            // A child that is not a grid row has no cells to place, so it gets a wrapper of its
            // own instead of taking part in the columns.
            out_ += "<div class=\"grid-span\">";
            this->element(row);
            out_ += "</div>";
            continue;
        }
        open("div", row, "grid-row");
        out_ += '>';
        for (size_t column = 0; column < row.children.size(); ++column) {
            const Element& cell = row.children[column];
            // A flexible cell fills its column, so the column's alignment applies only to the
            // others.
            std::string place = isFlexible(cell) ? "stretch" : flexAlignment(alignment[column]);
            // A row with fewer cells than columns still ends where the next row starts.
            std::string start = column == 0 ? ";grid-column-start:1" : "";
            out_ += "<div class=\"grid-cell\" style=\"justify-self:" + place + start + "\">";
            this->element(cell);
            out_ += "</div>";
        }
        out_ += "</div>";
    }
    out_ += "</div>";
}

void HtmlRenderer::text(const Element& element) {
    open("span", element, "text");
    // Compares addresses, not labels: another text with the same wording must not get the same id.
    // If the text has an identifier, open() has already written an id, and a tag can hold only
    // one.
    if (&element == alertTitle_ && element.identifier.empty()) {
        out_ += " id=\"" + escapeHtml(titleId(element)) + '"';
    }
    out_ += '>' + escapeHtml(element.label);
    // A text ending in a line break leaves an empty line below it; HTML draws no line after a
    // final break unless something follows it.
    if (element.label.ends_with('\n')) {
        out_ += "<br>";
    }
    out_ += "</span>";
}

void HtmlRenderer::image(const Element& element) {
    open("span", element, "image");
    out_ += " role=\"img\" aria-label=\"" + escapeHtml(element.label) + "\">";
    symbol(factOr(element, "systemImage", element.label));
    out_ += "</span>";
}

void HtmlRenderer::label(const Element& element) {
    open("span", element, "label-view");
    out_ += '>';
    symbol(factOr(element, "systemImage"));
    out_ += "<span class=\"label-title\">" + escapeHtml(element.label) + "</span></span>";
}

void HtmlRenderer::button(const Element& element) {
    std::string classes = insideBar_ ? "bar-button" : "button";
    if (factOr(element, "buttonStyle") == "bordered") {
        classes += " bordered";
    }
    if (factOr(element, "controlSize") == "small") {
        classes += " small";
    }
    std::string role = factOr(element, "buttonRole");
    // Only these two roles become class names; any other value leaves the button plain.
    if (role == "destructive" || role == "cancel") {
        classes += " " + role;
    }
    open("button", element, classes);
    out_ += " type=\"button\"";
    if (!element.enabled) {
        out_ += " disabled";
    }
    out_ += '>';
    if (element.children.empty()) {
        out_ += escapeHtml(element.label);
    }
    children(element);
    out_ += "</button>";
}

void HtmlRenderer::textField(const Element& element) {
    std::string classes = "text-field";
    if (factOr(element, "textFieldStyle") == "roundedBorder") {
        classes += " rounded-border";
    }
    std::string common =
        " aria-label=\"" + escapeHtml(element.label) + "\" placeholder=\"" +
        escapeHtml(element.label) + "\" inputmode=\"" + inputMode(factOr(element, "keyboardType")) +
        "\" autocomplete=\"off\" spellcheck=\"false\"" + (element.enabled ? "" : " disabled");
    if (factOr(element, "axis") == "vertical") {
        int rows = 1;
        if (auto limit = element.fact("lineLimit")) {
            // Keeps the height between 1 and 12 rows: "5" stays 5, "40" becomes 12, and a text
            // that is not a number reads as 0 and becomes 1.
            rows = std::clamp(std::atoi(limit->c_str()), 1, 12);
        }
        // Without a limit the field starts at one row and grows. A limit that reaches the cap of
        // 12 grows too, since the row count can no longer express it.
        bool grows = !element.fact("lineLimit") || rows == 12;
        open("textarea", element, classes + (grows ? " grows" : ""));
        out_ += common + " rows=\"" + std::to_string(rows) + "\">";
        out_ += escapeHtml(element.value) + "</textarea>";
        return;
    }
    open("input", element, classes);
    out_ += " type=\"text\"" + common + " value=\"" + escapeHtml(element.value) + "\">";
}

void HtmlRenderer::toggle(const Element& element) {
    // The element is split over two tags. The row takes the mark and the layout, while the button
    // inside takes the identifier, the key and the actions through a copy without facts, so the
    // layout is not applied twice.
    LayoutStyle style = layoutStyle(element);
    out_ += "<div" + patchMarkAttribute() + " class=\"toggle-row" + escapeHtml(style.classes) +
            "\" style=\"" + escapeHtml(style.css) +
            "\"><span class=\"toggle-title\" aria-hidden=\"true\">" + escapeHtml(element.label) +
            "</span>";
    bool on = element.value == "1";
    Element bare = element;
    bare.facts.clear(); // the row carries the layout
    open("button", bare, "switch");
    out_ += std::string(" type=\"button\" role=\"switch\" aria-checked=\"") +
            (on ? "true" : "false") + "\" aria-label=\"" + escapeHtml(element.label) + '"' +
            (element.enabled ? "" : " disabled") + "><span class=\"knob\"></span></button></div>";
}

void HtmlRenderer::picker(const Element& element) {
    LayoutStyle style = layoutStyle(element);
    out_ += "<div" + patchMarkAttribute() + " class=\"picker-row" + escapeHtml(style.classes) +
            "\" style=\"" + escapeHtml(style.css) +
            "\"><span class=\"picker-title\" aria-hidden=\"true\">" + escapeHtml(element.label) +
            "</span>";
    Element bare = element;
    bare.facts.clear();
    // A copied shared pointer still refers to the original's handlers, so the copy gets a new
    // empty set instead of having the shared one emptied.
    bare.actions = std::make_shared<ActionHandlers>(); // options take the events, not the picker
    open("select", bare, "picker");
    out_ += " aria-label=\"" + escapeHtml(element.label) + '"' +
            (element.enabled ? "" : " disabled") + '>';
    bool anySelected = std::any_of(element.children.begin(), element.children.end(),
                                   [](const Element& option) { return option.selected; });
    if (!anySelected) {
        // With no option selected, a browser would show the first usable one as if it had been
        // chosen. This empty entry is shown instead and cannot be picked from the list.
        out_ += "<option value=\"\" selected disabled hidden></option>";
    }
    for (const auto& option : element.children) {
        // The value is the option's own key, which tells the page which element a choice belongs
        // to. An option that accepts no tap is disabled, as choosing it would have no effect.
        out_ += "<option value=\"" + escapeHtml(option.key) + '"';
        if (option.selected) {
            out_ += " selected";
        }
        if (!option.enabled || !option.accepts(ActionKind::Tap)) {
            out_ += " disabled";
        }
        out_ += '>' + escapeHtml(option.label) + "</option>";
    }
    out_ += "</select></div>";
}

void HtmlRenderer::table(const Element& element) {
    open("div", element, "table-wrap");
    out_ += "><table class=\"table\">";
    bool bodyOpen = false;
    for (const auto& child : element.children) {
        if (child.role == Role::HeaderRow) {
            out_ += "<thead>";
            tableRow(child, "th");
            out_ += "</thead>";
        } else {
            // The body opens at the first ordinary row and stays open to the end, so a header row
            // has to come before the others.
            if (!bodyOpen) {
                out_ += "<tbody>";
                bodyOpen = true;
            }
            tableRow(child, "td");
        }
    }
    // A table without rows still gets an empty body.
    out_ += bodyOpen ? "</tbody></table></div>" : "<tbody></tbody></table></div>";
}

void HtmlRenderer::tableRow(const Element& row, const char* cellTag) {
    bool header = std::string_view(cellTag) == "th";
    std::string classes = header ? "header-row" : "row";
    if (row.accepts(ActionKind::Tap)) {
        classes += " selectable";
    }
    if (row.selected) {
        classes += " selected";
    }
    if (insideRow_ == 0) {
        // table() and part() call this directly, so the mark is set here and taken by the tr just
        // below. The cells then find none left.
        marked_ = &row;
    }
    open("tr", row, classes);
    ++insideRow_;
    // Only a body row that can be tapped reports a selection state; for the others the attribute
    // would suggest a choice that does not exist.
    if (!header && row.accepts(ActionKind::Tap)) {
        out_ += std::string(" aria-selected=\"") + (row.selected ? "true" : "false") + '"';
    }
    if (row.accepts(ActionKind::SwipeDelete)) {
        out_ += " data-swipe-delete";
    }
    out_ += '>';
    for (const auto& cell : row.children) {
        std::string cellClasses =
            (header ? "column-header" : "cell") + alignmentClass(factOr(cell, "alignment"));
        bool sortable = header && cell.accepts(ActionKind::Tap);
        if (sortable) {
            cellClasses += " sortable";
        }
        open(cellTag, cell, cellClasses);
        if (header) {
            out_ += " scope=\"col\"";
        }
        if (sortable) {
            // aria-sort accepts a fixed set of words, so any other cell value is reported as
            // "none".
            std::string sort = cell.value == "ascending" || cell.value == "descending"
                                   ? cell.value
                                   : std::string("none");
            out_ += " tabindex=\"0\" aria-sort=\"" + sort + '"';
        }
        out_ += '>';
        // A header cell shows its own label, whereas the text of a body cell has to come from its
        // children.
        if (header) {
            out_ += "<span class=\"header-title\">" + escapeHtml(cell.label) + "</span>";
            if (sortable) {
                out_ += "<span class=\"sort-indicator\" aria-hidden=\"true\"></span>";
            }
        }
        children(cell);
        out_ += "</";
        out_ += cellTag;
        out_ += '>';
    }
    --insideRow_;
    out_ += "</tr>";
}

void HtmlRenderer::tabBar(const Element& element) {
    open("div", element, "tab-bar");
    out_ += " role=\"tablist\">";
    for (const auto& tab : element.children) {
        // Tabs are written here without element(), so they have no mark, but open() still gives
        // each its key and accepted actions.
        open("button", tab, tab.selected ? "tab selected" : "tab");
        out_ += std::string(" type=\"button\" role=\"tab\" aria-selected=\"") +
                (tab.selected ? "true" : "false") + '"' + (tab.enabled ? "" : " disabled") + '>';
        if (tab.children.empty()) {
            out_ += escapeHtml(tab.label);
        }
        children(tab);
        out_ += "</button>";
    }
    out_ += "</div>";
}

void HtmlRenderer::sheet(const Element& element) {
    out_ += "<div class=\"sheet-backdrop\" aria-hidden=\"true\"></div>";
    open("section", element, "sheet");
    out_ += " role=\"dialog\" aria-modal=\"true\"";
    // The dialog is named after the first heading with a label, at any depth. Without one it gets
    // no name.
    if (const Element* heading = firstHeading(element)) {
        out_ += " aria-label=\"" + escapeHtml(heading->label) + '"';
    }
    out_ += "><div class=\"sheet-grabber\" aria-hidden=\"true\"></div>";
    children(element);
    out_ += "</section>";
}

void HtmlRenderer::alert(const Element& element) {
    out_ += "<div class=\"sheet-backdrop\" aria-hidden=\"true\"></div>";
    open("section", element, "alert");
    out_ += " role=\"alertdialog\" aria-modal=\"true\"";
    // Must be set before the children are drawn, because text() recognizes the title by this
    // pointer. It is cleared at the end so that it does not outlast the alert.
    alertTitle_ = firstText(element, element.label);
    // A title with an identifier has that as its id, which may repeat and so cannot name the alert.
    if (alertTitle_ != nullptr && alertTitle_->identifier.empty()) {
        out_ += " aria-labelledby=\"" + escapeHtml(titleId(*alertTitle_)) + '"';
    } else {
        out_ += " aria-label=\"" + escapeHtml(element.label) + '"';
    }
    out_ += '>';
    children(element);
    out_ += "</section>";
    alertTitle_ = nullptr;
}

void HtmlRenderer::divider(const Element& element) {
    open("hr", element, "divider");
    // An hr is a void element in HTML and takes no end tag.
    out_ += '>';
}

void HtmlRenderer::spacer(const Element& element) {
    open("div", element, "spacer");
    out_ += " aria-hidden=\"true\"></div>";
}

} // namespace platform::ui::web
