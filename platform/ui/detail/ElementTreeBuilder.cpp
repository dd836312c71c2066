/*
 * Copies the render nodes kept by the view hosts into one element tree, then reshapes that copy in
 * a fixed series of passes. Sheets and alerts move up to the window first. Stray back controls are
 * then seated in the stack that follows them, bars are built from titles and toolbar items, and
 * back controls get the titles recorded along the way. Names taken from content come last. The
 * titles map is carried from build to build; the hosts' output is only read.
 */
#include "platform/ui/detail/ElementTreeBuilder.h"

#include <algorithm>

namespace platform::ui {

namespace {

// A placeholder adds no element of its own: its host's output goes straight into `out`, so a view
// with three root elements yields three siblings and one with no output yields none.
void flattenInto(const RenderNode& node, std::vector<Element>& out) {
    if (node.host != nullptr) {
        size_t first = out.size();
        for (const auto& child : node.host->output) {
            flattenInto(child, out);
        }
        // `first` marks where this host's roots begin, which keeps its decorations off earlier
        // siblings. Nested placeholders have already decorated these roots in the recursion, so
        // the identifier set closest to the element wins and facts run from inner to outer.
        for (size_t i = first; i < out.size(); ++i) {
            if (node.identifier && out[i].identifier.empty()) {
                out[i].identifier = *node.identifier;
            }
            out[i].facts.insert(out[i].facts.end(), node.facts.begin(), node.facts.end());
        }
        return;
    }
    Element element = node.element;
    for (const auto& child : node.children) {
        flattenInto(child, element.children);
    }
    out.push_back(std::move(element));
}

bool isPresentation(Role role) {
    return role == Role::Sheet || role == Role::Alert;
}

// Takes the sheets and alerts out from under `element`, at any depth, and leaves the rest in
// order. They go to a separate list because adding them to the window's children during the walk
// would invalidate its iterators.
void extractSheets(Element& element, std::vector<Element>& sheets) {
    for (auto child = element.children.begin(); child != element.children.end();) {
        if (isPresentation(child->role)) {
            // Moved out before the erase, which destroys this slot and returns the iterator to go
            // on from.
            Element sheet = std::move(*child);
            child = element.children.erase(child);
            extractSheets(sheet, sheets);
            sheets.push_back(std::move(sheet));
        } else {
            extractSheets(*child, sheets);
            ++child;
        }
    }
}

// Collects the navigation title, its display mode and the toolbar items of one navigation stack's
// content, leaving nested stacks to themselves.
struct BarContent {
    std::optional<std::string> title;
    std::optional<std::string> displayMode;
    std::vector<Element> items;
};

// Visits a parent before its children and overwrites as it goes, so the last title met wins: with
// "Home" on an outer element and "Details" on one inside it, the bar reads "Details".
void collectBarContent(Element& element, BarContent& bar) {
    if (auto title = element.fact("navigationTitle")) {
        bar.title = title;
    }
    if (auto mode = element.fact("navigationBarTitleDisplayMode")) {
        bar.displayMode = mode;
    }
    for (auto child = element.children.begin(); child != element.children.end();) {
        // The toolbar element itself is dropped. Its items are collected in tree order, on which
        // keepInnermostBack relies.
        if (child->role == Role::Toolbar) {
            for (auto& item : child->children) {
                bar.items.push_back(std::move(item));
            }
            child = element.children.erase(child);
        } else {
            if (child->role != Role::NavigationStack && !isPresentation(child->role)) {
                collectBarContent(*child, bar);
            }
            ++child;
        }
    }
}

bool isBackControl(const Element& element) {
    return element.role == Role::Button && element.fact("kind") == "navigationBack";
}

Element* firstNavigationStack(Element& element) {
    if (element.role == Role::NavigationStack) {
        return &element;
    }
    for (auto& child : element.children) {
        if (Element* found = firstNavigationStack(child)) {
            return found;
        }
    }
    return nullptr;
}

const Element* firstNavigationBar(const Element& element) {
    if (element.role == Role::NavigationBar) {
        return &element;
    }
    for (const auto& child : element.children) {
        if (const Element* found = firstNavigationBar(child)) {
            return found;
        }
    }
    return nullptr;
}

// A back control standing in content (a collapsed split view's) joins the bar of the navigation
// stack that follows it, so that the screen shows one bar and not a bar of its own above another.
void seatBackControls(Element& element) {
    auto& children = element.children;
    for (size_t i = 0; i < children.size();) {
        Element* stack = nullptr;
        // Controls already inside a toolbar stay, since collectBarContent finds them there. For
        // others only later siblings and their descendants are searched; with no stack among them
        // the control stays in the content.
        if (element.role != Role::Toolbar && isBackControl(children[i])) {
            for (size_t next = i + 1; next < children.size() && stack == nullptr; ++next) {
                stack = firstNavigationStack(children[next]);
            }
        }
        if (stack == nullptr) {
            seatBackControls(children[i]);
            ++i;
            continue;
        }
        Element toolbar;
        toolbar.key = children[i].key + "/toolbar";
        toolbar.role = Role::Toolbar;
        toolbar.children.push_back(std::move(children[i]));
        // Goes in front so that the stack's own back controls come later in the collected items
        // and win in keepInnermostBack. It must precede the erase below, which shifts the siblings
        // and leaves `stack` stale. `i` then stays put, as the next child has slid into its slot.
        stack->children.insert(stack->children.begin(), std::move(toolbar));
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Of the back controls a bar collected (a collapsed split view's, a pushed screen's), only the
// innermost returns to the screen just below this one.
void keepInnermostBack(std::vector<Element>& items) {
    auto innermost = std::find_if(items.rbegin(), items.rend(), isBackControl);
    if (innermost == items.rend()) {
        return;
    }
    // base() of a reverse iterator points one past the element found, hence the minus one. For the
    // items back, edit, back the search stops at index 2 with base() at 3, so `kept` is 2 and the
    // result is edit, back.
    auto kept = static_cast<size_t>(std::distance(items.begin(), innermost.base()) - 1);
    std::vector<Element> out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == kept || !isBackControl(items[i])) {
            out.push_back(std::move(items[i]));
        }
    }
    items = std::move(out);
}

// A stack's screens are told apart by depth: a pushed screen's back control knows the depth it
// returns to, and the root has none.
std::string screenOf(const Element& stack, const std::vector<Element>& items) {
    // A control with backToDepth "1" gives the stack's key plus "#2". Back controls without that
    // fact are passed over. The fact has to hold a number, as std::stoi throws otherwise.
    for (const auto& item : items) {
        if (auto below = item.fact("backToDepth"); below && isBackControl(item)) {
            return stack.key + "#" + std::to_string(std::stoi(*below) + 1);
        }
    }
    return stack.key + "#0";
}

void arrangeNavigationBars(Element& element, NavigationTitles& titles) {
    if (element.role == Role::NavigationStack) {
        BarContent content;
        collectBarContent(element, content);
        keepInnermostBack(content.items);
        Element bar;
        bar.key = element.key + "/bar";
        bar.role = Role::NavigationBar;
        bar.label = content.title.value_or("");
        if (content.displayMode) {
            bar.setFact("titleDisplayMode", *content.displayMode);
        }
        if (content.title) {
            Element heading;
            heading.key = bar.key + "/title";
            heading.role = Role::Heading;
            heading.label = *content.title;
            bar.children.push_back(std::move(heading));
        }
        // Recorded even when empty, so a screen that lost its title doesn't leave the old one
        // behind. With a control returning to depth 0 this writes the entry "#1", while backTo
        // below names "#0", which an earlier build recorded when the root was showing.
        titles[screenOf(element, content.items)] = bar.label;
        for (auto& item : content.items) {
            if (auto below = item.fact("backToDepth"); below && isBackControl(item)) {
                item.setFact("backTo", element.key + "#" + *below);
            }
            bar.children.push_back(std::move(item));
        }
        element.children.insert(element.children.begin(), std::move(bar));
    }
    for (auto& child : element.children) {
        arrangeNavigationBars(child, titles);
    }
    // A column of a split view is a screen of its own once the view collapses to one column.
    if (element.fact("kind") == "column") {
        // Depends on the recursion above, which has already put bars into the stacks inside this
        // column.
        const Element* bar = firstNavigationBar(element);
        titles[element.key] = bar != nullptr ? bar->label : "";
    }
}

// A back control shows the title of the screen it returns to, as that screen last showed it.
void titleBackControls(Element& element, const NavigationTitles& titles) {
    if (auto target = element.fact("backTo"); target && isBackControl(element)) {
        auto found = titles.find(*target);
        // An unknown or untitled screen adds no backTitle, rather than an empty one.
        if (found != titles.end() && !found->second.empty()) {
            element.setFact("backTitle", found->second);
        }
    }
    for (auto& child : element.children) {
        titleBackControls(child, titles);
    }
}

bool isNamedByContent(Role role) {
    return role == Role::Button || role == Role::Option || role == Role::Tab || role == Role::Row ||
           role == Role::ListItem || role == Role::Cell;
}

// Goes no deeper once a text has a label, and stays out of switches and text fields so that what
// they hold doesn't become part of the name.
void collectTexts(const Element& element, std::vector<std::string>& texts) {
    for (const auto& child : element.children) {
        if ((child.role == Role::Text || child.role == Role::Label) && !child.label.empty()) {
            texts.push_back(child.label);
        } else if (child.role != Role::Switch && child.role != Role::TextField) {
            collectTexts(child, texts);
        }
    }
}

// Children come first because a picker takes its value from the labels its options get here. A
// label already set is kept; otherwise the texts are joined in tree order, so "Milk" and "2"
// become "Milk, 2".
void completeNames(Element& element) {
    for (auto& child : element.children) {
        completeNames(child);
    }
    if (isNamedByContent(element.role) && element.label.empty()) {
        std::vector<std::string> texts;
        collectTexts(element, texts);
        for (const auto& text : texts) {
            element.label += (element.label.empty() ? "" : ", ") + text;
        }
    }
    // Only direct children count. With several selected the last one wins, and with none the value
    // stays as it was.
    if (element.role == Role::Picker) {
        for (const auto& option : element.children) {
            if (option.role == Role::Option && option.selected) {
                element.value = option.label;
            }
        }
    }
}

} // namespace

Element buildElementTree(const ViewHost& root, NavigationTitles& titles) {
    Element window;
    window.key = "window";
    window.role = Role::Window;
    for (const auto& node : root.output) {
        flattenInto(node, window.children);
    }
    std::vector<Element> sheets;
    // With sheets moved out, a column's search for its bar can't end in the bar of a sheet
    // declared inside it.
    extractSheets(window, sheets);
    for (auto& sheet : sheets) {
        window.children.push_back(std::move(sheet));
    }
    seatBackControls(window);
    arrangeNavigationBars(window, titles);
    // Waits until the bars are done, as a target may be recorded later in that walk than the
    // control naming it.
    titleBackControls(window, titles);
    completeNames(window);
    return window;
}

} // namespace platform::ui
