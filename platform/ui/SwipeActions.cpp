/*
 * Wraps a list row together with the buttons that swiping reveals. Resolving gives one list item
 * whose children are the row's content followed, as the last child, by a group holding the
 * buttons. If a full swipe is allowed, the item also gets a swipe handler borrowed from the first
 * button.
 */
#include "platform/ui/SwipeActions.h"

#include "platform/ui/detail/Resolver.h"

namespace platform::ui {

namespace {

class SwipeActionsNode final : public NodeImpl {
public:
    SwipeActionsNode(Node row, std::vector<Node> buttons, bool allowsFullSwipe)
        : row_(std::move(row)), buttons_(std::move(buttons)), allowsFullSwipe_(allowsFullSwipe) {}

    std::string_view kind() const override { return "swipeActions"; }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode row = resolver.makeElement(Role::ListItem, scope);
        row.children = resolver.resolve(row_, scope, 0);

        // The buttons get a scope of their own, apart from the one in which the row's content is
        // resolved.
        ResolveScope actionsScope = resolver.childScope(scope, "swipeActions");
        RenderNode actions = resolver.makeElement(Role::VStack, actionsScope);
        actions.element.facts.push_back({"kind", "swipeActions"});
        actions.element.facts.push_back({"edge", "trailing"});
        actions.children = resolver.resolveAll(buttons_, actionsScope);

        // For buttons Delete and Edit, a full swipe runs Delete's tap. If the first one is
        // disabled or takes no tap, the item gets no swipe handler; the second button is not tried
        // instead.
        if (allowsFullSwipe_ && !actions.children.empty()) {
            const Element& first = actions.children.front().element;
            if (first.enabled && first.accepts(ActionKind::Tap)) {
                auto handlers = std::make_shared<ActionHandlers>();
                handlers->swipeDelete = first.actions->tap;
                row.element.actions = std::move(handlers);
            }
        }
        // This has to stay after the block above, which refers to an element inside actions; the
        // move empties that object.
        row.children.push_back(std::move(actions));
        return {std::move(row)};
    }

private:
    Node row_;
    std::vector<Node> buttons_;
    bool allowsFullSwipe_;
};

} // namespace

SwipeActions::SwipeActions(Node row, std::vector<Node> buttons, bool allowsFullSwipe)
    : Node(std::make_shared<SwipeActionsNode>(std::move(row), std::move(buttons),
                                              allowsFullSwipe)) {}

} // namespace platform::ui
