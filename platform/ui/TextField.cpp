/*
 * Implements the text field as an element whose value is the bound string and whose edit handler
 * writes back through the same binding. The field keeps no text of its own, so an edit becomes
 * visible when the view is resolved again with the new value.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/detail/Resolver.h"

namespace platform::ui {

namespace {

class TextFieldNode final : public NodeImpl {
public:
    TextFieldNode(TextContent title, Binding<std::string> text, Axis axis)
        : title_(std::move(title)), text_(std::move(text)), axis_(axis) {}
    std::string_view kind() const override { return "textField"; }
    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode field = resolver.makeElement(Role::TextField, scope);
        field.element.label = resolver.text(title_, scope);
        field.element.value = text_.get();
        field.element.facts.push_back({"axis", std::string(styleName(axis_))});
        auto actions = std::make_shared<ActionHandlers>();
        // The binding is captured by copy, which lets the handler outlive this node if writing the
        // text causes the view to be rebuilt.
        actions->setText = [text = text_](const std::string& value) { text.set(value); };
        field.element.actions = std::move(actions);
        return {std::move(field)};
    }

private:
    TextContent title_;
    Binding<std::string> text_;
    Axis axis_;
};

} // namespace

TextField::TextField(TextContent title, Binding<std::string> text, Axis axis)
    : Node(std::make_shared<TextFieldNode>(std::move(title), std::move(text), axis)) {}

} // namespace platform::ui
