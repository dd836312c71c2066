/*
 * Describes a button as a node that resolves to a single Button element. A text title becomes the
 * element's label and leaves it childless, while a Node label is resolved into its children
 * instead. The action travels along as the element's tap handler.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Text.h"
#include "platform/ui/detail/Resolver.h"

namespace platform::ui {

namespace {

class ButtonNode final : public NodeImpl {
public:
    ButtonNode(std::optional<TextContent> title, Node label, std::function<void()> action,
               ButtonRole role)
        : title_(std::move(title)), label_(std::move(label)), action_(std::move(action)),
          role_(role) {}
    std::string_view kind() const override { return "button"; }
    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode button = resolver.makeElement(Role::Button, scope);
        if (title_) {
            button.element.label = resolver.text(*title_, scope);
        } else {
            button.children = resolver.resolve(label_, scope, 0);
        }
        // A plain button gets no such fact, so its absence stands for ButtonRole::None.
        if (role_ != ButtonRole::None) {
            button.element.facts.push_back({"buttonRole", std::string(styleName(role_))});
        }
        auto actions = std::make_shared<ActionHandlers>();
        actions->tap = action_;
        button.element.actions = std::move(actions);
        return {std::move(button)};
    }

private:
    std::optional<TextContent> title_;
    Node label_;
    std::function<void()> action_;
    ButtonRole role_;
};

} // namespace

// The empty Node only fills the parameter: with a title set, resolve() does not look at label_.
Button::Button(TextContent title, std::function<void()> action, ButtonRole role)
    : Node(std::make_shared<ButtonNode>(std::move(title), Node(), std::move(action), role)) {}

Button::Button(Node label, std::function<void()> action, ButtonRole role)
    : Node(std::make_shared<ButtonNode>(std::nullopt, std::move(label), std::move(action), role)) {}

} // namespace platform::ui
