#include "platform/ui/Node.h"

#include "platform/ui/detail/Resolver.h"

#include <cmath>
#include <sstream>

namespace platform::ui {

namespace {

class EmptyNode final : public NodeImpl {
public:
    std::string_view kind() const override { return "empty"; }
    std::vector<RenderNode> resolve(Resolver&, const ResolveScope&) const override { return {}; }
};

std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

Node::Node() : impl_(std::make_shared<EmptyNode>()) {}

std::string_view Node::kind() const {
    return view_ ? view_->typeName() : impl_->kind();
}

Node Node::with(Modifier modifier) const {
    Node copy = *this;
    copy.modifiers_.push_back(std::move(modifier));
    return copy;
}

Node Node::id(std::string identity) const {
    Node copy = *this;
    copy.explicitId_ = std::move(identity);
    return copy;
}

Node Node::accessibilityIdentifier(std::string identifier) const {
    return with(IdentifierModifier{std::move(identifier)});
}

Node Node::disabled(bool isDisabled) const {
    return with(EnvironmentModifier{
        [isDisabled](EnvironmentValues& env) { env.enabled = env.enabled && !isDisabled; }});
}

Node Node::horizontalSizeClass(std::optional<SizeClass> sizeClass) const {
    return with(EnvironmentModifier{
        [sizeClass](EnvironmentValues& env) { env.horizontalSizeClass = sizeClass; }});
}

Node Node::onAppear(std::function<void()> action) const {
    return with(AppearModifier{std::move(action)});
}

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
    return fact("padding", "all default");
}
Node Node::padding(double amount) const {
    return fact("padding", "all " + number(amount));
}
Node Node::padding(Edges edges) const {
    return fact("padding", std::string(styleName(edges)) + " default");
}
Node Node::padding(Edges edges, double amount) const {
    return fact("padding", std::string(styleName(edges)) + " " + number(amount));
}

Node Node::frame(Frame frame) const {
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    if (frame.width >= 0) {
        add("width=" + number(frame.width));
    }
    if (frame.height >= 0) {
        add("height=" + number(frame.height));
    }
    if (frame.maxWidthInfinity) {
        add("maxWidth=infinity");
    }
    add("alignment=" + std::string(styleName(frame.alignment)));
    return fact("frame", text);
}

Node Node::background(ShapeStyle style, IgnoresSafeArea ignores) const {
    std::string text(styleName(style));
    if (ignores == IgnoresSafeArea::All) {
        text += " ignoresSafeArea=all";
    }
    return fact("background", text);
}

Node Node::clipShape(RoundedRectangle shape) const {
    return fact("clipShape", "roundedRectangle cornerRadius=" + number(shape.cornerRadius) +
                                 (shape.style == CornerStyle::Continuous ? " continuous" : ""));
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
    return fact("font", font.text());
}
Node Node::foregroundStyle(ShapeStyle style) const {
    return fact("foregroundStyle", std::string(styleName(style)));
}
Node Node::tint(ShapeStyle style) const {
    return fact("tint", std::string(styleName(style)));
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

Node Node::fact(std::string name, std::string value) const {
    return with(FactModifier{{std::move(name), std::move(value)}});
}

} // namespace platform::ui
