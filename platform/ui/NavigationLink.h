#pragma once

#include "platform/ui/List.h"
#include "platform/ui/NavigationPath.h"
#include "platform/ui/Node.h"
#include "platform/ui/detail/Resolver.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace platform::ui {

namespace detail {

std::shared_ptr<NavigationPath> navigationPathIn(const ResolveScope& scope);

// The link's element: a button named by its title or label, that runs `tap`.
RenderNode linkElement(Resolver& resolver, const ResolveScope& scope,
                       const std::optional<TextContent>& title, const Node& label,
                       std::function<void()> tap);

[[noreturn]] void linkOutsideNavigationStack();

} // namespace detail

// A link that presents a value: inside a selectable list of T it selects the value; otherwise it
// pushes the screen that the enclosing stack's NavigationDestination makes for the value.
template <class T>
class ValueLinkNode final : public NodeImpl {
public:
    ValueLinkNode(std::optional<TextContent> title, Node label, T value)
        : title_(std::move(title)), label_(std::move(label)), value_(std::move(value)) {}

    std::string_view kind() const override { return "navigationLink"; }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        auto listed = scope.env->objects.find(typeid(ListSelection<T>));
        if (listed != scope.env->objects.end()) {
            auto selection = static_cast<const ListSelection<T>*>(listed->second.get())->selection;
            RenderNode link =
                detail::linkElement(resolver, scope, title_, label_,
                                    [selection, value = value_] { selection.set(value); });
            link.element.selected = selection.get() == std::optional<T>(value_);
            return {std::move(link)};
        }
        auto path = detail::navigationPathIn(scope);
        return {detail::linkElement(resolver, scope, title_, label_, [path, value = value_] {
            if (!path) {
                detail::linkOutsideNavigationStack();
            }
            path->pushValue(value);
        })};
    }

private:
    std::optional<TextContent> title_;
    Node label_;
    T value_;
};

// A link that pushes a given screen onto the enclosing navigation stack.
class DestinationLinkNode final : public NodeImpl {
public:
    DestinationLinkNode(std::optional<TextContent> title, Node label, Node destination)
        : title_(std::move(title)), label_(std::move(label)), destination_(std::move(destination)) {
    }
    std::string_view kind() const override { return "navigationLink"; }
    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override;

private:
    std::optional<TextContent> title_;
    Node label_;
    Node destination_;
};

struct NavigationLink : Node {
    // Pushes `destination`.
    NavigationLink(TextContent title, Node destination)
        : Node(std::make_shared<DestinationLinkNode>(std::move(title), Node(),
                                                     std::move(destination))) {}
    NavigationLink(Node label, Node destination)
        : Node(std::make_shared<DestinationLinkNode>(std::nullopt, std::move(label),
                                                     std::move(destination))) {}

    // Presents `value` (and carries it as its tag, for the list around it).
    template <class T>
    static Node value(TextContent title, T value) {
        return Node(std::make_shared<ValueLinkNode<T>>(std::move(title), Node(), value)).tag(value);
    }
    template <class T>
    static Node value(Node label, T value) {
        return Node(std::make_shared<ValueLinkNode<T>>(std::nullopt, std::move(label), value))
            .tag(value);
    }
};

// Declares, for the navigation stack around `content`, the screen that a pushed value of type T
// shows.
template <class T>
class NavigationDestinationNode final : public NodeImpl {
public:
    NavigationDestinationNode(Node content, std::function<Node(const T&)> make)
        : content_(std::move(content)), make_(std::move(make)) {}

    std::string_view kind() const override { return "navigationDestination"; }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        if (auto path = detail::navigationPathIn(scope)) {
            path->template setDestination<T>(make_);
        }
        return resolver.resolve(content_, scope, 0);
    }

private:
    Node content_;
    std::function<Node(const T&)> make_;
};

template <class T>
struct NavigationDestination : Node {
    NavigationDestination(Node content, std::function<Node(const T&)> make)
        : Node(std::make_shared<NavigationDestinationNode<T>>(std::move(content),
                                                              std::move(make))) {}
};

} // namespace platform::ui
