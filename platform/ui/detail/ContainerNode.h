#pragma once

#include "platform/ui/Node.h"
#include "platform/ui/detail/Resolver.h"

#include <string>
#include <vector>

namespace platform::ui {

// A built-in view that shows its children inside one element of a given role. A container without
// a role of its own (a scroll view, a labelled row) is a stack whose `kind` fact tells hosts what
// it is.
class ContainerNode final : public NodeImpl {
public:
    ContainerNode(Role role, TextContent label, std::vector<Node> children)
        : ContainerNode(role, {}, std::move(label), {}, std::move(children)) {}
    ContainerNode(Role role, std::string kind, TextContent label, std::vector<LayoutFact> facts,
                  std::vector<Node> children)
        : role_(role), kind_(std::move(kind)), label_(std::move(label)), facts_(std::move(facts)),
          children_(std::move(children)) {}

    std::string_view kind() const override { return kind_.empty() ? roleName(role_) : kind_; }

    std::vector<RenderNode> resolve(Resolver& resolver, const ResolveScope& scope) const override {
        RenderNode container = resolver.makeElement(role_, scope);
        container.element.label = resolver.text(label_, scope);
        if (!kind_.empty()) {
            container.element.facts.push_back({"kind", kind_});
        }
        container.element.facts.insert(container.element.facts.end(), facts_.begin(), facts_.end());
        container.children = resolver.resolveAll(children_, scope);
        return {std::move(container)};
    }

private:
    Role role_;
    std::string kind_;
    TextContent label_;
    std::vector<LayoutFact> facts_;
    std::vector<Node> children_;
};

} // namespace platform::ui
