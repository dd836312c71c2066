/*
 * Builds grids from one node type whose role decides between the grid, a row and an empty cell.
 * Resolving makes one element and gives it the resolved children; lining up columns is not done
 * here.
 */
#include "platform/ui/Grid.h"

#include "platform/ui/detail/Resolver.h"

namespace platform::ui {

namespace {

class ContainerNode final : public NodeImpl {
public:
    ContainerNode(Role role, std::vector<Node> children)
        : role_(role), children_(std::move(children)) {}
    std::string_view kind() const override { return roleName(role_); }
    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode node = resolver.makeElement(role_, scope);
        // Only the grid itself gets alignment and spacing; rows and cells keep the facts
        // makeElement() gave them.
        if (role_ == Role::Grid) {
            node.element.facts = {{"alignment", "center"}, {"spacing", "default"}};
        }
        node.children = resolver.resolveAll(children_, scope);
        return {std::move(node)};
    }

private:
    Role role_;
    std::vector<Node> children_;
};

} // namespace

Grid::Grid(std::initializer_list<Node> rows)
    : Node(std::make_shared<ContainerNode>(Role::Grid, std::vector<Node>(rows))) {}

GridRow::GridRow(std::initializer_list<Node> cells)
    : Node(std::make_shared<ContainerNode>(Role::GridRow, std::vector<Node>(cells))) {}

// With no children to resolve, just the bare Cell element remains.
EmptyCell::EmptyCell() : Node(std::make_shared<ContainerNode>(Role::Cell, std::vector<Node>{})) {}

} // namespace platform::ui
