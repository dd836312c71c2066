#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Node.h"
#include "platform/ui/detail/Resolver.h"

#include <optional>

namespace platform::ui {

// Two columns: a sidebar whose list selects a value, and the detail for that value. In regular
// width both columns show. In compact width the columns collapse into one: the sidebar while
// nothing is selected, otherwise the detail with a "Back" control that clears the selection and
// shows the sidebar's title.
template <class T>
class NavigationSplitViewNode final : public NodeImpl {
public:
    NavigationSplitViewNode(Binding<std::optional<T>> selection, Node sidebar, Node detail)
        : selection_(std::move(selection)), sidebar_(std::move(sidebar)),
          detail_(std::move(detail)) {}

    std::string_view kind() const override { return "navigationSplitView"; }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode split = resolver.makeElement(Role::SplitView, scope);
        bool compact = scope.env->horizontalSizeClass == SizeClass::Compact;
        bool showsDetailOnly = compact && selection_.get().has_value();
        if (!showsDetailOnly) {
            split.children.push_back(column(resolver, scope, "sidebar", sidebar_));
        }
        if (!compact || showsDetailOnly) {
            RenderNode detail = column(resolver, scope, "detail", detail_);
            if (showsDetailOnly) {
                detail.children.insert(detail.children.begin(), backControl(resolver, scope));
            }
            split.children.push_back(std::move(detail));
        }
        return {std::move(split)};
    }

private:
    // The sidebar column's key, which its back control names while the column is not shown.
    static std::string sidebarKey(const ResolveScope& scope) { return scope.path + "/sidebar"; }

    RenderNode column(Resolver& resolver, const ResolveScope& scope, const std::string& name,
                      const Node& content) const {
        ResolveScope columnScope = resolver.childScope(scope, name);
        RenderNode column = resolver.makeElement(Role::VStack, columnScope);
        column.element.facts.push_back({"kind", "column"});
        column.element.facts.push_back({"column", name});
        column.children = resolver.resolve(content, columnScope, 0);
        return column;
    }

    RenderNode backControl(Resolver& resolver, const ResolveScope& scope) const {
        RenderNode back = resolver.makeElement(Role::Button, resolver.childScope(scope, "back"));
        back.element.label = resolver.text("Back", scope);
        back.element.facts.push_back({"kind", "navigationBack"});
        back.element.facts.push_back({"backTo", sidebarKey(scope)});
        auto actions = std::make_shared<ActionHandlers>();
        actions->tap = [selection = selection_] { selection.set(std::nullopt); };
        actions->back = actions->tap;
        back.element.actions = std::move(actions);
        return back;
    }

    Binding<std::optional<T>> selection_;
    Node sidebar_;
    Node detail_;
};

template <class T>
struct NavigationSplitView : Node {
    NavigationSplitView(Binding<std::optional<T>> selection, Node sidebar, Node detail)
        : Node(std::make_shared<NavigationSplitViewNode<T>>(
              std::move(selection), std::move(sidebar), std::move(detail))) {}
};

} // namespace platform::ui
