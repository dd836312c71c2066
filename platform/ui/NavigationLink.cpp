/*
 * Builds the button element that links share and resolves links that carry a ready-made screen.
 * Resolving looks up the enclosing path and captures it with the destination in the tap action, so
 * the path stays alive for a later tap.
 */
#include "platform/ui/NavigationLink.h"

namespace platform::ui {

namespace detail {

// The cast back from the erased pointer relies on objects being stored under their own type, as
// Node::environment does.
std::shared_ptr<NavigationPath> navigationPathIn(const ResolveScope& scope) {
    auto found = scope.env->objects.find(typeid(NavigationPath));
    if (found == scope.env->objects.end()) {
        return nullptr;
    }
    return std::static_pointer_cast<NavigationPath>(found->second);
}

RenderNode linkElement(Resolver& resolver, const ResolveScope& scope,
                       const std::optional<TextContent>& title, const Node& label,
                       std::function<void()> tap) {
    RenderNode link = resolver.makeElement(Role::Button, scope);
    link.element.facts.push_back({"kind", "navigationLink"});
    // A title wins: the label node is then not resolved and the link has no children.
    if (title) {
        link.element.label = resolver.text(*title, scope);
    } else {
        link.children = resolver.resolve(label, scope, 0);
    }
    auto actions = std::make_shared<ActionHandlers>();
    actions->tap = std::move(tap);
    link.element.actions = std::move(actions);
    return link;
}

void linkOutsideNavigationStack() {
    throw std::logic_error("A NavigationLink was tapped outside a NavigationHost; place the "
                           "screen inside one so that it can push.");
}

} // namespace detail

std::vector<RenderNode> DestinationLinkNode::resolve(Resolver& resolver,
                                                     const ResolveScope& scope) const {
    auto path = detail::navigationPathIn(scope);
    return {
        detail::linkElement(resolver, scope, title_, label_, [path, destination = destination_] {
            // Checked on tap, so a link outside a stack still renders.
            if (!path) {
                detail::linkOutsideNavigationStack();
            }
            path->push(destination);
        })};
}

} // namespace platform::ui
