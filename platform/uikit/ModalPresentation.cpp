/*
 * Wraps content in a node that resolves to a single modal element with the content's elements as
 * its children. Both factories build the same node type and differ only in the label and the
 * presentation string, from which the role is derived when the node is resolved.
 */
#include "platform/uikit/ModalPresentation.h"

#include "platform/ui/detail/Resolver.h"

namespace platform::uikit {

namespace {

class ModalNode final : public ui::NodeImpl {
public:
    ModalNode(std::string label, std::string presentation, ui::Node content)
        : label_(std::move(label)), presentation_(std::move(presentation)),
          content_(std::move(content)) {}

    std::string_view kind() const override { return "modal"; }

    std::vector<ui::RenderNode> resolve(ui::Resolver& resolver,
                                        const ui::ResolveScope& scope) const override {
        // The runtime lifts presentations over the window; without a dismiss action one stays
        // until its content closes it.
        ui::RenderNode modal = resolver.makeElement(
            presentation_ == "alert" ? ui::Role::Alert : ui::Role::Sheet, scope);
        modal.element.label = label_;
        // The role alone is ambiguous: "alert" gives Alert, while "actionSheet" and "fullScreen"
        // both give Sheet. The fact keeps the exact presentation for whoever reads the element.
        modal.element.facts.push_back({"presentation", presentation_});
        modal.children = resolver.resolve(content_, scope, 0);
        return {std::move(modal)};
    }

private:
    std::string label_;
    std::string presentation_;
    ui::Node content_;
};

} // namespace

ui::Node ModalPresentation::alert(std::string title, std::string style, ui::Node content) {
    return ui::Node(
        std::make_shared<ModalNode>(std::move(title), std::move(style), std::move(content)));
}

ui::Node ModalPresentation::fullScreen(ui::Node content) {
    // A full-screen presentation has no title to offer, so its label stays empty.
    return ui::Node(std::make_shared<ModalNode>("", "fullScreen", std::move(content)));
}

} // namespace platform::uikit
