#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Node.h"
#include "platform/ui/detail/Resolver.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

// Where the rows of a selectable list write their value: navigation links inside such a list
// select instead of pushing, as a split view's sidebar expects.
template <class T>
struct ListSelection {
    Binding<std::optional<T>> selection;
};

namespace detail {

// One ListItem element per row node; a row that already is one (a row with swipe actions) is
// kept.
inline std::vector<RenderNode> listRows(Resolver& resolver, const ResolveScope& scope,
                                        const std::vector<Node>& rows) {
    std::vector<RenderNode> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto resolved = resolver.resolve(rows[i], scope, i);
        if (resolved.size() == 1 && resolved.front().host == nullptr &&
            resolved.front().element.role == Role::ListItem) {
            out.push_back(std::move(resolved.front()));
            continue;
        }
        ResolveScope rowScope = resolver.childScope(scope, "row" + std::to_string(i));
        RenderNode row = resolver.makeElement(Role::ListItem, rowScope);
        // A row whose only content is a disabled control (a disabled link) cannot be chosen.
        if (resolved.size() == 1 && resolved.front().host == nullptr) {
            row.element.enabled = resolved.front().element.enabled;
        }
        row.children = std::move(resolved);
        out.push_back(std::move(row));
    }
    return out;
}

inline RenderNode listElement(Resolver& resolver, const ResolveScope& scope) {
    return resolver.makeElement(Role::List, scope);
}

} // namespace detail

class PlainListNode final : public NodeImpl {
public:
    explicit PlainListNode(std::vector<Node> rows) : rows_(std::move(rows)) {}
    std::string_view kind() const override { return "list"; }
    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode list = detail::listElement(resolver, scope);
        list.children = detail::listRows(resolver, scope, rows_);
        return {std::move(list)};
    }

private:
    std::vector<Node> rows_;
};

// Rows one below the other, each its own ListItem element. Give rows an id() to keep their identity
// when the list changes.
struct List : Node {
    explicit List(std::vector<Node> rows)
        : Node(std::make_shared<PlainListNode>(std::move(rows))) {}
};

// A list whose rows carry values (with tag(), as NavigationLink does); tapping a row selects its
// value, and the row showing the selected value is marked selected.
template <class T>
class SelectionListNode final : public NodeImpl {
public:
    SelectionListNode(Binding<std::optional<T>> selection, std::vector<Node> rows)
        : selection_(std::move(selection)), rows_(std::move(rows)) {}

    std::string_view kind() const override { return "list"; }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        auto env = std::make_shared<EnvironmentValues>(*scope.env);
        env->objects[typeid(ListSelection<T>)] = std::make_shared<ListSelection<T>>(selection_);
        ResolveScope inner{scope.path, env};

        RenderNode list = detail::listElement(resolver, scope);
        list.children = detail::listRows(resolver, inner, rows_);
        const std::optional<T> current = selection_.get();
        for (size_t i = 0; i < rows_.size(); ++i) {
            auto value = rows_[i].template tagValue<T>();
            RenderNode& row = list.children[i];
            if (!value || !row.element.enabled) {
                continue;
            }
            row.element.selected = current == value;
            auto actions = std::make_shared<ActionHandlers>();
            actions->tap = [selection = selection_, value] { selection.set(value); };
            row.element.actions = std::move(actions);
        }
        return {std::move(list)};
    }

private:
    Binding<std::optional<T>> selection_;
    std::vector<Node> rows_;
};

template <class T>
struct SelectionList : Node {
    SelectionList(Binding<std::optional<T>> selection, std::vector<Node> rows)
        : Node(std::make_shared<SelectionListNode<T>>(std::move(selection), std::move(rows))) {}
};

} // namespace platform::ui
