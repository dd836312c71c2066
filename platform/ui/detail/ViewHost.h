#pragma once

#include "platform/observation/Observable.h"
#include "platform/ui/View.h"
#include "platform/ui/detail/RenderNode.h"
#include "platform/ui/detail/SelectionMarks.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::ui {

// The runtime's record of one custom view in the tree, kept under its structural path for as long
// as the view is shown: its state, what its body last produced, and its subscription to what that
// body read.
struct ViewHost : std::enable_shared_from_this<ViewHost> {
    ViewHost(std::string hostPath, AnyView hostView, ViewHost* hostParent)
        : path(std::move(hostPath)), view(std::move(hostView)), parent(hostParent),
          depth(hostParent == nullptr ? 0 : hostParent->depth + 1) {}

    std::string path;
    AnyView view;
    ViewHost* parent; // null for the window's root view
    int depth;
    std::shared_ptr<const EnvironmentValues> env;
    bool dirty = true;
    bool attached = true; // false once the view has left the tree
    observation::Observation observation;
    std::vector<RenderNode> output;
    std::map<std::string, std::shared_ptr<ViewHost>> children;
    std::map<std::string, std::shared_ptr<void>, std::less<>> states;
    std::map<std::string, std::shared_ptr<const void>> changeValues; // last value per onChange
    std::set<std::string> appeared;                                  // live onAppear keys
    std::vector<std::shared_ptr<SelectionMarks>> selections;         // of the tables in `output`

    // Where the element tree last placed this view's output: the keys of its roots, the
    // placeholders whose decorations those roots carry (this view's own first, then those of the
    // views whose output starts with it), and whether anything of it is shown elsewhere than where
    // it was declared (a sheet, a toolbar item, a navigation title).
    std::vector<std::string> rootKeys;
    std::vector<const RenderNode*> placeholders;
    bool placedElsewhere = false;
};

} // namespace platform::ui
