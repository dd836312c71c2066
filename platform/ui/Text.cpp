/*
 * Implements text, image and label with one node class, as all three are an element with a label
 * and perhaps a system image. The role tells them apart, and the constructors decide which parts
 * are filled.
 */
#include "platform/ui/Text.h"

#include "platform/ui/detail/Resolver.h"

namespace platform::ui {

namespace {

class TextNode final : public NodeImpl {
public:
    TextNode(Role role, TextContent content, std::string systemImage)
        : role_(role), content_(std::move(content)), systemImage_(std::move(systemImage)) {}
    std::string_view kind() const override { return roleName(role_); }
    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode node = resolver.makeElement(role_, scope);
        node.element.label = resolver.text(content_, scope);
        // An empty name means no image, which is how Text omits this fact.
        if (!systemImage_.empty()) {
            node.element.facts.push_back({"systemImage", systemImage_});
        }
        return {std::move(node)};
    }

private:
    Role role_;
    TextContent content_;
    std::string systemImage_;
};

} // namespace

Text::Text(TextContent content)
    : Node(std::make_shared<TextNode>(Role::Text, std::move(content), "")) {}

// The name serves as both label and image fact, and is copied twice because moving it for one
// could empty it for the other. As a std::string it becomes verbatim text, so the label is not a
// localization key.
Image::Image(std::string systemName)
    : Node(std::make_shared<TextNode>(Role::Image, TextContent(systemName), systemName)) {}

Label::Label(TextContent title, std::string systemImage)
    : Node(std::make_shared<TextNode>(Role::Label, std::move(title), std::move(systemImage))) {}

} // namespace platform::ui
