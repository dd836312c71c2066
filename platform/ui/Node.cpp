/*
 * Implements the modifier methods of Node, which describe a screen without building anything. A
 * method here typically wraps its argument in a modifier and hands it to with(), which returns an
 * extended copy; layout() and fact() are shortcuts that first turn a value into a fact. Nothing
 * takes effect until a resolver reads the collected modifiers, so their order in the vector is the
 * record of how the node was composed.
 */
#include "platform/ui/Node.h"

#include "platform/ui/detail/Resolver.h"

namespace platform::ui {

namespace {

class EmptyNode final : public NodeImpl {
public:
    std::string_view kind() const override { return "empty"; }
    std::vector<RenderNode> resolve(Resolver&, const ResolveScope&) const override { return {}; }
};

} // namespace

// A real empty implementation rather than a null pointer, so kind() can call impl_ on a default
// node.
Node::Node() : impl_(std::make_shared<EmptyNode>()) {}

// A node made from a custom view leaves impl_ null, so view_ has to be tested first.
std::string_view Node::kind() const {
    return view_ ? view_->typeName() : impl_->kind();
}

// The receiver stays unchanged. Appending keeps the innermost modifier first:
// node.padding().tint(style) stores the padding before the tint.
Node Node::with(Modifier modifier) const {
    Node copy = *this;
    copy.modifiers_.push_back(std::move(modifier));
    return copy;
}

// The identity is a single field, not a modifier, so a second call replaces the first.
Node Node::id(std::string identity) const {
    Node copy = *this;
    copy.explicitId_ = std::move(identity);
    return copy;
}

Node Node::accessibilityIdentifier(std::string identifier) const {
    return with(IdentifierModifier{std::move(identifier)});
}

// Combined with the inherited value, so disabled(false) cannot re-enable content in a disabled
// environment: false && !false is still false.
Node Node::disabled(bool isDisabled) const {
    return with(EnvironmentModifier{
        [isDisabled](EnvironmentValues& env) { env.enabled = env.enabled && !isDisabled; }});
}

// Overwrites the inherited value, unlike disabled(); nullopt clears it.
Node Node::horizontalSizeClass(std::optional<SizeClass> sizeClass) const {
    return with(EnvironmentModifier{
        [sizeClass](EnvironmentValues& env) { env.horizontalSizeClass = sizeClass; }});
}

Node Node::onAppear(std::function<void()> action) const {
    return with(AppearModifier{std::move(action)});
}

// Held by shared pointer, so copies of the node share one label.
Node Node::tabItem(Node label) const {
    return with(TabItemModifier{std::make_shared<const Node>(std::move(label))});
}

Node Node::toolbar(std::vector<Node> items) const {
    return with(ToolbarModifier{std::make_shared<const std::vector<Node>>(std::move(items))});
}

Node Node::sheet(Binding<bool> isPresented, std::function<Node()> content) const {
    return with(SheetModifier{std::move(isPresented), std::move(content)});
}

Node Node::navigationTitle(TextContent title) const {
    return with(FactModifier{{"navigationTitle", title.text()}, title.isLocalized()});
}

Node Node::navigationBarTitleDisplayMode(TitleDisplayMode mode) const {
    return fact("navigationBarTitleDisplayMode", std::string(styleName(mode)));
}

Node Node::padding() const {
    return layout(Padding{});
}
Node Node::padding(double amount) const {
    return layout(Padding{Edges::All, amount});
}
Node Node::padding(Edges edges) const {
    return layout(Padding{edges});
}
Node Node::padding(Edges edges, double amount) const {
    return layout(Padding{edges, amount});
}

Node Node::frame(Frame frame) const {
    return layout(frame);
}

Node Node::background(ShapeStyle style, IgnoresSafeArea ignores) const {
    return layout(Background{style, ignores});
}

Node Node::clipShape(RoundedRectangle shape) const {
    return layout(shape);
}

Node Node::multilineTextAlignment(HorizontalAlignment alignment) const {
    return fact("multilineTextAlignment", std::string(styleName(alignment)));
}
Node Node::labelsHidden() const {
    return fact("labelsHidden", "true");
}
Node Node::fixedSize() const {
    return fact("fixedSize", "true");
}
Node Node::font(const Font& font) const {
    return layout(font);
}
Node Node::foregroundStyle(ShapeStyle style) const {
    return layout(Foreground{style});
}
Node Node::tint(ShapeStyle style) const {
    return layout(Tint{style});
}
Node Node::lineLimit(int lines) const {
    return fact("lineLimit", std::to_string(lines));
}
Node Node::keyboardType(KeyboardType type) const {
    return fact("keyboardType", std::string(styleName(type)));
}
Node Node::buttonStyle(ButtonStyle style) const {
    return fact("buttonStyle", std::string(styleName(style)));
}
Node Node::controlSize(ControlSize size) const {
    return fact("controlSize", std::string(styleName(size)));
}
Node Node::textFieldStyle(TextFieldStyle style) const {
    return fact("textFieldStyle", std::string(styleName(style)));
}
Node Node::gridColumnAlignment(HorizontalAlignment alignment) const {
    return fact("gridColumnAlignment", std::string(styleName(alignment)));
}
Node Node::gridCellUnsizedAxes(Axis axis) const {
    return fact("gridCellUnsizedAxes", std::string(styleName(axis)));
}

// The typed value becomes a fact here, so layout modifiers and plain named facts travel as the
// same modifier type.
Node Node::layout(LayoutValue value) const {
    return with(FactModifier{LayoutFact::of(std::move(value))});
}

// Appends without looking for an earlier fact of the same name: lineLimit(1) followed by
// lineLimit(2) leaves both in the list, "1" before "2".
Node Node::fact(std::string name, std::string value) const {
    return with(FactModifier{{std::move(name), std::move(value)}});
}

} // namespace platform::ui
