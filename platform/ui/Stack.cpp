/*
 * Builds the nodes behind the two stack views, one implementation serving both directions. The
 * public constructors funnel into the one that takes alignment and spacing, which turns the
 * alignment into its name and stores everything in a shared StackNode. When the tree is resolved,
 * that node makes one element for its role, records alignment and spacing as text facts, and lets
 * the resolver produce the children.
 */
#include "platform/ui/Stack.h"

#include "platform/ui/detail/Resolver.h"

#include <sstream>

namespace platform::ui {

namespace {

class StackNode final : public NodeImpl {
public:
    StackNode(Role role, std::string alignment, std::optional<double> spacing,
              std::vector<Node> children)
        : role_(role), alignment_(std::move(alignment)), spacing_(spacing),
          children_(std::move(children)) {}

    std::string_view kind() const override { return roleName(role_); }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode stack = resolver.makeElement(role_, scope);
        stack.element.facts.push_back({"alignment", alignment_});
        // The stream writes a double in its short form, so 8.0 becomes "8" and 8.5 stays "8.5". An
        // explicit 0 gives "0", which keeps it distinct from an absent spacing, written as
        // "default".
        std::ostringstream spacing;
        if (spacing_) {
            spacing << *spacing_;
        } else {
            spacing << "default";
        }
        stack.element.facts.push_back({"spacing", spacing.str()});
        stack.children = resolver.resolveAll(children_, scope);
        return {std::move(stack)};
    }

private:
    Role role_;
    std::string alignment_;
    std::optional<double> spacing_;
    std::vector<Node> children_;
};

} // namespace

// The elements of an initializer list are const, so this overload copies the nodes into a vector;
// the vector overload below moves them.
VStack::VStack(std::initializer_list<Node> children)
    : VStack(HorizontalAlignment::Center, std::nullopt, std::vector<Node>(children)) {}
VStack::VStack(std::vector<Node> children)
    : VStack(HorizontalAlignment::Center, std::nullopt, std::move(children)) {}
VStack::VStack(HorizontalAlignment alignment, std::optional<double> spacing,
               std::vector<Node> children)
    : Node(std::make_shared<StackNode>(Role::VStack, std::string(styleName(alignment)), spacing,
                                       std::move(children))) {}

HStack::HStack(std::initializer_list<Node> children)
    : HStack(VerticalAlignment::Center, std::nullopt, std::vector<Node>(children)) {}
HStack::HStack(std::vector<Node> children)
    : HStack(VerticalAlignment::Center, std::nullopt, std::move(children)) {}
HStack::HStack(VerticalAlignment alignment, std::optional<double> spacing,
               std::vector<Node> children)
    : Node(std::make_shared<StackNode>(Role::HStack, std::string(styleName(alignment)), spacing,
                                       std::move(children))) {}

} // namespace platform::ui
