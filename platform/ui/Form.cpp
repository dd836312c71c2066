/*
 * Builds form-like containers out of ContainerNode, which differ in role, text and facts rather
 * than in node type. The one node type defined here is a section's heading, which withHeader()
 * puts ahead of the rows so that it travels as the first child.
 */
#include "platform/ui/Form.h"

#include "platform/ui/Text.h"
#include "platform/ui/detail/ContainerNode.h"

namespace platform::ui {

Form::Form(std::initializer_list<Node> rows) : Form(std::vector<Node>(rows)) {}

Form::Form(std::vector<Node> rows)
    : Node(std::make_shared<ContainerNode>(Role::Form, TextContent(), std::move(rows))) {}

namespace {

class SectionHeader final : public NodeImpl {
public:
    explicit SectionHeader(TextContent text) : text_(std::move(text)) {}
    std::string_view kind() const override { return "sectionHeader"; }
    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode header = resolver.makeElement(Role::Heading, scope);
        header.element.label = resolver.text(text_, scope);
        return {std::move(header)};
    }

private:
    TextContent text_;
};

std::vector<Node> withHeader(const TextContent& header, std::vector<Node> rows) {
    // An empty header adds no heading node, so a Section made from rows alone keeps exactly those
    // rows.
    if (!header.text().empty()) {
        rows.insert(rows.begin(), Node(std::make_shared<SectionHeader>(header)));
    }
    return rows;
}

} // namespace

// The header serves twice, as the container's own text and as the heading node, so it is not moved
// into either.
Section::Section(TextContent header, std::vector<Node> rows)
    : Node(std::make_shared<ContainerNode>(Role::Section, header,
                                           withHeader(header, std::move(rows)))) {}

// The label is both the container's text and its first child; moving it into one could leave the
// other empty.
LabeledContent::LabeledContent(TextContent label, Node content)
    : Node(std::make_shared<ContainerNode>(Role::HStack, "labeledContent", label,
                                           std::vector<LayoutFact>{},
                                           std::vector<Node>{Text(label), std::move(content)})) {}

// Scrolling is recorded as facts on a VStack, not through a role of its own.
ScrollView::ScrollView(Node content, bool showsIndicators)
    : Node(std::make_shared<ContainerNode>(
          Role::VStack, "scrollView", TextContent(),
          std::vector<LayoutFact>{{"axes", "vertical"},
                                  {"showsIndicators", showsIndicators ? "true" : "false"}},
          std::vector<Node>{std::move(content)})) {}

} // namespace platform::ui
