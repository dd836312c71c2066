#pragma once

#include "platform/ui/NavigationPath.h"
#include "platform/ui/Node.h"
#include "platform/ui/View.h"

namespace platform::ui {

// A navigation stack whose content can push screens (with NavigationLink): it shows the topmost
// pushed screen, or its root when nothing is pushed. A pushed screen gets a "Back" control in the
// navigation bar that shows the title of the screen below, and its dismiss action pops it. The
// pushed screens are state of this view, so they are gone when it leaves the tree.
class NavigationHost : public View {
public:
    explicit NavigationHost(Node root) : root_(std::move(root)) {}
    Node body(Context& cx) const override;

private:
    Node root_;
};

} // namespace platform::ui
