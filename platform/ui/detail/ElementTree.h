#pragma once

#include "platform/ui/Element.h"
#include "platform/ui/TreeChange.h"
#include "platform/ui/detail/ViewHost.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::ui {

// A window's element tree, kept current from its views' output. Built whole, it splices every
// view's output into one tree, then arranges what the screen shows elsewhere than where it was
// declared (sheets over the window, titles and toolbar items in the navigation bar) and names
// containers (buttons, rows, options) after their content. After that, the output of a view that
// ran again replaces just its own part, and a table's selection marks just its rows; elements are
// found by key without a walk.
// The last title each navigation screen showed, kept from build to build, so that a back control
// can name the screen it returns to after that screen has left the tree.
using NavigationTitles = std::map<std::string, std::string>;

class ElementTree {
public:
    // Builds the whole tree from the window's root view.
    void rebuild(ViewHost& root);
    // Puts the new output of views that ran again (none inside another) where their old output
    // was. Returns false, having changed nothing, when one of them cannot be placed on its own;
    // then only rebuild() will do.
    bool replaceOutputs(const std::vector<ViewHost*>& hosts);
    // Shows a table row's selection mark as its render node now has it.
    void markSelected(const RenderNode& row);
    // Starts the record of what the next changes do.
    void beginChange() { change_ = {}; }

    const Element& root() const { return root_; }
    // The first element in pre-order with this key.
    const Element* find(std::string_view key) const;
    const TreeChange& change() const { return change_; }

private:
    struct Slot {
        Element* element;
        Element* parent;
        size_t index;
    };
    struct Prepared;

    bool prepare(ViewHost& host, Prepared& out) const;
    void apply(Prepared& prepared);
    void index(Element& element, Element* parent, size_t position);
    void unindex(const Element& element);
    const Slot* slot(const std::string& key) const;
    std::vector<size_t> pathTo(const Slot& slot) const;
    void completeNames(Element& element);

    Element root_;
    std::unordered_map<std::string, Slot> slots_;
    std::unordered_set<std::string> namedByContent_; // labels made from the content's texts
    NavigationTitles titles_;
    TreeChange change_;
};

} // namespace platform::ui
