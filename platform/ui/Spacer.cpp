/*
 * Makes spacers and dividers from one childless node type that differs by role and facts, both
 * fixed at construction.
 */
#include "platform/ui/Spacer.h"

#include "platform/ui/detail/Resolver.h"

#include <sstream>

namespace platform::ui {

namespace {

class LeafNode final : public NodeImpl {
public:
    LeafNode(Role role, std::vector<LayoutFact> facts) : role_(role), facts_(std::move(facts)) {}
    std::string_view kind() const override { return roleName(role_); }
    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode leaf = resolver.makeElement(role_, scope);
        // Assigns rather than appends, so these facts replace any that makeElement set.
        leaf.element.facts = facts_;
        return {std::move(leaf)};
    }

private:
    Role role_;
    std::vector<LayoutFact> facts_;
};

// No minimum length yields no fact at all, which differs from a minimum of 0. Default stream
// formatting drops trailing zeros: 8.0 becomes "8" and 12.5 stays "12.5".
std::vector<LayoutFact> spacerFacts(std::optional<double> minLength) {
    if (!minLength) {
        return {};
    }
    std::ostringstream text;
    text << *minLength;
    return {{"minLength", text.str()}};
}

} // namespace

Spacer::Spacer(std::optional<double> minLength)
    : Node(std::make_shared<LeafNode>(Role::Spacer, spacerFacts(minLength))) {}

Divider::Divider() : Node(std::make_shared<LeafNode>(Role::Divider, std::vector<LayoutFact>{})) {}

} // namespace platform::ui
