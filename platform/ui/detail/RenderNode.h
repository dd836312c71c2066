#pragma once

#include "platform/ui/Element.h"
#include "platform/ui/Environment.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

struct ViewHost;

// What a view's body resolved to: elements, and placeholders for the custom views inside it,
// whose own output is kept by their hosts and spliced in when the element tree is built.
struct RenderNode {
    Element element; // its children are in `children` below
    std::vector<RenderNode> children;
    ViewHost* host = nullptr; // when set, this node stands for that custom view's output
    // Decorations the parent put on a custom view, applied to the roots of its output.
    std::optional<std::string> identifier;
    std::vector<LayoutFact> facts;
};

// Where a node is resolved: its structural path and what flows down to it.
struct ResolveScope {
    std::string path;
    std::shared_ptr<const EnvironmentValues> env;
};

// A reaction waiting to run once the tree has been brought up to date.
struct Reaction {
    std::string owner; // the view whose body attached it
    std::string kind;  // "onAppear" or "onChange"
    std::function<void()> run;
};

} // namespace platform::ui
