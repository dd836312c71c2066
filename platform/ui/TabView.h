/*
 * Shows a row of tabs and the content of the one that matches a bound selection value. Resolving
 * reads the selection once, builds a tab element for each node from its tab item and tag, and
 * remembers the first tab whose tag equals the selection. Only that node is then resolved as
 * content, and the bar is added after it. Tapping a tagged tab writes its tag through the binding.
 */
#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Node.h"
#include "platform/ui/detail/Resolver.h"

#include <vector>

namespace platform::ui {

// Tabs, each given by a node with tabItem() and tag(). The tab bar lists every tab; only the
// selected tab's content is shown (and exists: its views appear when it is chosen).
template <class T>
class TabViewNode final : public NodeImpl {
public:
    TabViewNode(Binding<T> selection, std::vector<Node> tabs)
        : selection_(std::move(selection)), tabs_(std::move(tabs)) {}

    std::string_view kind() const override { return "tabView"; }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode tabView = resolver.makeElement(Role::TabView, scope);
        const T current = selection_.get();
        ResolveScope barScope = resolver.childScope(scope, "tabBar");
        RenderNode bar = resolver.makeElement(Role::TabBar, barScope);
        std::optional<size_t> shown;
        for (size_t i = 0; i < tabs_.size(); ++i) {
            ResolveScope tabScope = resolver.childScope(barScope, "tab" + std::to_string(i));
            RenderNode tab = resolver.makeElement(Role::Tab, tabScope);
            if (const auto* item = tabs_[i].template modifier<TabItemModifier>()) {
                tab.children = resolver.resolve(*item->label, tabScope, 0);
            }
            // A node without a tag of type T still appears in the bar, but it can be neither
            // selected nor tapped.
            if (auto tag = tabs_[i].template tagValue<T>()) {
                tab.element.selected = *tag == current;
                auto actions = std::make_shared<ActionHandlers>();
                // The handler holds its own copies of the binding and the tag, so it does not
                // depend on this node staying alive.
                actions->tap = [selection = selection_, value = *tag] { selection.set(value); };
                tab.element.actions = std::move(actions);
                // If two tabs carry the selected tag, both are marked selected but only the first
                // supplies the content.
                if (tab.element.selected && !shown) {
                    shown = i;
                }
            }
            bar.children.push_back(std::move(tab));
        }
        // When no tag equals the selection, the view consists of the bar alone.
        if (shown) {
            auto content = resolver.resolve(tabs_[*shown], scope, *shown);
            std::move(content.begin(), content.end(), std::back_inserter(tabView.children));
        }
        tabView.children.push_back(std::move(bar));
        return {std::move(tabView)};
    }

private:
    Binding<T> selection_;
    std::vector<Node> tabs_;
};

template <class T>
struct TabView : Node {
    TabView(Binding<T> selection, std::vector<Node> tabs)
        : Node(std::make_shared<TabViewNode<T>>(std::move(selection), std::move(tabs))) {}
};

} // namespace platform::ui
