/*
 * Implements the switch as an element that shows a bound bool and offers two ways to change it:
 * setting a given state, or flipping the present one by a tap.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/detail/Resolver.h"

namespace platform::ui {

namespace {

class ToggleNode final : public NodeImpl {
public:
    ToggleNode(TextContent title, Binding<bool> isOn)
        : title_(std::move(title)), isOn_(std::move(isOn)) {}
    std::string_view kind() const override { return "switch"; }
    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode toggle = resolver.makeElement(Role::Switch, scope);
        toggle.element.label = resolver.text(title_, scope);
        toggle.element.value = isOn_.get() ? "1" : "0";
        auto actions = std::make_shared<ActionHandlers>();
        actions->setOn = [isOn = isOn_](bool on) { isOn.set(on); };
        // Reads the binding at the moment of the tap. Using the value from resolve time instead
        // would make two taps without a rebuild between them write the same state twice.
        actions->tap = [isOn = isOn_] { isOn.set(!isOn.get()); };
        toggle.element.actions = std::move(actions);
        return {std::move(toggle)};
    }

private:
    TextContent title_;
    Binding<bool> isOn_;
};

} // namespace

Toggle::Toggle(TextContent title, Binding<bool> isOn)
    : Node(std::make_shared<ToggleNode>(std::move(title), std::move(isOn))) {}

} // namespace platform::ui
