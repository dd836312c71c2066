#pragma once

#include "platform/observation/Observable.h"
#include "platform/ui/View.h"
#include "platform/ui/detail/RenderNode.h"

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
    ViewHost(std::string hostPath, AnyView hostView, int hostDepth)
        : path(std::move(hostPath)), view(std::move(hostView)), depth(hostDepth) {}

    std::string path;
    AnyView view;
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
};

} // namespace platform::ui
