#pragma once

#include "platform/ui/Node.h"
#include "platform/ui/detail/RenderNode.h"
#include "platform/ui/detail/ViewHost.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::ui {

// Turns one view's body into render nodes. Built-in views resolve here, inside the view's tracking
// scope, so whatever they read (a binding's value, a presented flag) is counted as read by that
// view; custom views become placeholders whose hosts are evaluated afterwards, each on its own.
class Resolver {
public:
    Resolver(ViewHost& host, std::vector<Reaction>& reactions);

    // A node at position `index` among its siblings (or at its explicit id).
    std::vector<RenderNode> resolve(const Node& node, const ResolveScope& parent, size_t index);
    std::vector<RenderNode> resolveAll(const std::vector<Node>& nodes, const ResolveScope& parent);

    // A fresh element for a built-in view at `scope`.
    RenderNode makeElement(Role role, const ResolveScope& scope) const;
    // The scope of a part of a built-in view (a header, a row), unique within this body.
    ResolveScope childScope(const ResolveScope& scope, const std::string& segment);
    std::string text(const TextContent& content, const ResolveScope& scope) const;

    // What the resolution found, for the window to act on.
    std::map<std::string, std::shared_ptr<ViewHost>> children;
    std::vector<ViewHost*> childrenToEvaluate;
    std::map<std::string, std::shared_ptr<const void>> changeValues;
    std::set<std::string> appeared;
    std::vector<std::shared_ptr<SelectionMarks>> selections;

private:
    std::string uniquePath(std::string path);
    RenderNode adoptCustomView(const AnyView& view, const ResolveScope& scope);
    void applyDecorations(std::vector<RenderNode>& roots, const Node& node,
                          const ResolveScope& scope) const;
    void registerReactions(const Node& node, const std::string& path);
    void placeToolbarAndSheets(std::vector<RenderNode>& out, const Node& node,
                               const ResolveScope& scope);

    ViewHost& host_;
    std::vector<Reaction>& reactions_;
    std::set<std::string> usedPaths_;
};

} // namespace platform::ui
