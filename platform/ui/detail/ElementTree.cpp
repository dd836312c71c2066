#include "platform/ui/detail/ElementTree.h"

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {

bool isPresentation(Role role) {
    return role == Role::Sheet || role == Role::Alert;
}

bool isBackControl(const Element& element);

// Whether the element itself is shown, or feeds something shown, elsewhere than where it is: a
// navigation stack's bar and the titles of its screens, which back controls elsewhere show, are
// arranged over the whole tree.
bool placedElsewhere(const Element& element) {
    return isPresentation(element.role) || element.role == Role::Toolbar ||
           element.role == Role::NavigationStack || isBackControl(element) ||
           element.fact("navigationTitle") || element.fact("navigationBarTitleDisplayMode") ||
           element.fact("kind") == "column";
}

void decorate(std::vector<Element>& roots, size_t first, const RenderNode& placeholder) {
    for (size_t i = first; i < roots.size(); ++i) {
        if (placeholder.identifier && roots[i].identifier.empty()) {
            roots[i].identifier = *placeholder.identifier;
        }
        roots[i].facts.insert(roots[i].facts.end(), placeholder.facts.begin(),
                              placeholder.facts.end());
    }
}

bool flattenInto(const RenderNode& node, std::vector<Element>& out,
                 const std::vector<const RenderNode*>& outer);

// A custom view's output, decorated by its placeholder. `outer` are the placeholders of the views
// whose output starts with this one. Returns whether any of it is placed elsewhere.
bool flattenHost(const RenderNode& placeholder, std::vector<Element>& out,
                 const std::vector<const RenderNode*>& outer) {
    ViewHost& host = *placeholder.host;
    host.placeholders = {&placeholder};
    host.placeholders.insert(host.placeholders.end(), outer.begin(), outer.end());
    size_t first = out.size();
    bool elsewhere = false;
    for (const auto& child : host.output) {
        elsewhere = flattenInto(child, out, host.placeholders) || elsewhere;
    }
    decorate(out, first, placeholder);
    host.rootKeys.clear();
    for (size_t i = first; i < out.size(); ++i) {
        host.rootKeys.push_back(out[i].key);
    }
    host.placedElsewhere = elsewhere;
    return elsewhere;
}

bool flattenInto(const RenderNode& node, std::vector<Element>& out,
                 const std::vector<const RenderNode*>& outer) {
    if (node.host != nullptr) {
        return flattenHost(node, out, outer);
    }
    Element element = node.element;
    bool elsewhere = placedElsewhere(element);
    for (const auto& child : node.children) {
        elsewhere = flattenInto(child, element.children, {}) || elsewhere;
    }
    out.push_back(std::move(element));
    return elsewhere;
}

void extractSheets(Element& element, std::vector<Element>& sheets) {
    for (auto child = element.children.begin(); child != element.children.end();) {
        if (isPresentation(child->role)) {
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

void collectBarContent(Element& element, BarContent& bar) {
    if (auto title = element.fact("navigationTitle")) {
        bar.title = title;
    }
    if (auto mode = element.fact("navigationBarTitleDisplayMode")) {
        bar.displayMode = mode;
    }
    for (auto child = element.children.begin(); child != element.children.end();) {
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
        const Element* bar = firstNavigationBar(element);
        titles[element.key] = bar != nullptr ? bar->label : "";
    }
}

// A back control shows the title of the screen it returns to, as that screen last showed it.
void titleBackControls(Element& element, const NavigationTitles& titles) {
    if (auto target = element.fact("backTo"); target && isBackControl(element)) {
        auto found = titles.find(*target);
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

void collectTexts(const Element& element, std::vector<std::string>& texts) {
    for (const auto& child : element.children) {
        if ((child.role == Role::Text || child.role == Role::Label) && !child.label.empty()) {
            texts.push_back(child.label);
        } else if (child.role != Role::Switch && child.role != Role::TextField) {
            collectTexts(child, texts);
        }
    }
}

std::string textsOf(const Element& element) {
    std::vector<std::string> texts;
    collectTexts(element, texts);
    std::string label;
    for (const auto& text : texts) {
        label += (label.empty() ? "" : ", ") + text;
    }
    return label;
}

} // namespace

// A view's new output, flattened and checked, ready to take the place of its old output.
struct ElementTree::Prepared {
    Element* parent = nullptr;
    size_t first = 0;
    std::vector<Element> roots;
    // The outermost ancestor named after its content, which the new output may rename.
    Element* renamed = nullptr;
};

void ElementTree::rebuild(ViewHost& root) {
    Element window;
    window.key = "window";
    window.role = Role::Window;
    for (const auto& node : root.output) {
        flattenInto(node, window.children, {});
    }
    std::vector<Element> sheets;
    extractSheets(window, sheets);
    for (auto& sheet : sheets) {
        window.children.push_back(std::move(sheet));
    }
    seatBackControls(window);
    arrangeNavigationBars(window, titles_);
    titleBackControls(window, titles_);
    namedByContent_.clear();
    completeNames(window);
    change_ = {};
    change_.previousTree = std::exchange(root_, std::move(window));
    slots_.clear();
    index(root_, nullptr, 0);
}

bool ElementTree::replaceOutputs(const std::vector<ViewHost*>& hosts) {
    std::vector<Prepared> prepared(hosts.size());
    for (size_t i = 0; i < hosts.size(); ++i) {
        if (!prepare(*hosts[i], prepared[i])) {
            return false;
        }
    }
    for (auto& each : prepared) {
        apply(each);
    }
    return true;
}

bool ElementTree::prepare(ViewHost& host, Prepared& out) const {
    if (host.placeholders.empty() || host.rootKeys.empty() || host.placedElsewhere) {
        return false;
    }
    const Slot* first = slot(host.rootKeys.front());
    if (first == nullptr || first->parent == nullptr) {
        return false;
    }
    for (size_t i = 0; i < host.rootKeys.size(); ++i) {
        const Slot* root = slot(host.rootKeys[i]);
        if (root == nullptr || root->parent != first->parent || root->index != first->index + i) {
            return false;
        }
    }
    out.parent = first->parent;
    out.first = first->index;
    for (const Slot* above = first; above->parent != nullptr; above = slot(above->parent->key)) {
        const Element& ancestor = *above->parent;
        if (ancestor.role == Role::Picker) {
            return false; // its value comes from the options
        }
        if (namedByContent_.contains(ancestor.key)) {
            out.renamed = above->parent;
        }
    }
    // The old roots stay in the tree until apply(); flattening only records where this view's
    // output goes, which is where it was.
    // Flattening records the new roots in the host, so the old number is taken first: a view
    // that now shows more or fewer elements moves its siblings, which only a rebuild places.
    const size_t oldRootCount = host.rootKeys.size();
    const auto& placeholders = host.placeholders;
    std::vector<const RenderNode*> outer(placeholders.begin() + 1, placeholders.end());
    if (flattenHost(*placeholders.front(), out.roots, outer)) {
        return false;
    }
    for (const RenderNode* enclosing : outer) {
        decorate(out.roots, 0, *enclosing);
    }
    return out.roots.size() == oldRootCount;
}

void ElementTree::apply(Prepared& prepared) {
    if (prepared.renamed != nullptr) {
        change_.replaced.push_back({*prepared.renamed, pathTo(*slot(prepared.renamed->key))});
    }
    for (size_t i = 0; i < prepared.roots.size(); ++i) {
        Element& root = prepared.roots[i];
        Element& place = prepared.parent->children[prepared.first + i];
        unindex(place);
        if (prepared.renamed == nullptr) {
            change_.replaced.push_back({std::move(place), {}});
        }
        completeNames(root);
        place = std::move(root);
        index(place, prepared.parent, prepared.first + i);
        if (prepared.renamed == nullptr) {
            change_.replaced.back().path = pathTo(*slot(place.key));
        }
    }
    for (Element* ancestor = prepared.parent; ancestor != nullptr;) {
        if (namedByContent_.contains(ancestor->key)) {
            ancestor->label = textsOf(*ancestor);
        }
        const Slot* above = slot(ancestor->key);
        ancestor = above == nullptr ? nullptr : above->parent;
    }
}

void ElementTree::markSelected(const RenderNode& row) {
    const Slot* found = slot(row.element.key);
    if (found == nullptr || found->element->selected == row.element.selected) {
        return;
    }
    change_.replaced.push_back({*found->element, pathTo(*found)});
    found->element->selected = row.element.selected;
}

const Element* ElementTree::find(std::string_view key) const {
    const Slot* found = slot(std::string(key));
    return found == nullptr ? nullptr : found->element;
}

void ElementTree::index(Element& element, Element* parent, size_t position) {
    slots_.emplace(element.key, Slot{&element, parent, position});
    for (size_t i = 0; i < element.children.size(); ++i) {
        index(element.children[i], &element, i);
    }
}

void ElementTree::unindex(const Element& element) {
    if (auto found = slots_.find(element.key);
        found != slots_.end() && found->second.element == &element) {
        slots_.erase(found);
    }
    namedByContent_.erase(element.key);
    for (const auto& child : element.children) {
        unindex(child);
    }
}

const ElementTree::Slot* ElementTree::slot(const std::string& key) const {
    auto found = slots_.find(key);
    return found == slots_.end() ? nullptr : &found->second;
}

std::vector<size_t> ElementTree::pathTo(const Slot& target) const {
    std::vector<size_t> path;
    for (const Slot* at = &target; at != nullptr && at->parent != nullptr;
         at = slot(at->parent->key)) {
        path.insert(path.begin(), at->index);
    }
    return path;
}

void ElementTree::completeNames(Element& element) {
    for (auto& child : element.children) {
        completeNames(child);
    }
    if (isNamedByContent(element.role) && element.label.empty()) {
        element.label = textsOf(element);
        namedByContent_.insert(element.key);
    }
    if (element.role == Role::Picker) {
        for (const auto& option : element.children) {
            if (option.role == Role::Option && option.selected) {
                element.value = option.label;
            }
        }
    }
}

} // namespace platform::ui
