/*
 * Wraps a root node in a navigation stack element, created when the node is resolved.
 */
#include "platform/ui/NavigationStack.h"

#include "platform/ui/detail/Resolver.h"

namespace platform::ui {

namespace {

class NavigationStackNode final : public NodeImpl {
public:
    explicit NavigationStackNode(Node root) : root_(std::move(root)) {}
    std::string_view kind() const override { return "navigationStack"; }
    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode stack = resolver.makeElement(Role::NavigationStack, scope);
        // The root resolves in the stack's own scope, not a child scope, so it sees the same
        // environment and path as the stack element.
        stack.children = resolver.resolve(root_, scope, 0);
        return {std::move(stack)};
    }

private:
    Node root_;
};

} // namespace

NavigationStack::NavigationStack(Node root)
    : Node(std::make_shared<NavigationStackNode>(std::move(root))) {}

} // namespace platform::ui
