#pragma once

#include "platform/ui/Element.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Node.h"
#include "platform/ui/TreeChange.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace platform::ui {

// Raised when reactions keep changing state and the screen never settles.
class UpdateLoopError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised for an event that cannot apply to the current tree (unknown element, disabled element,
// an action the element does not accept). Nothing has changed when it is raised.
class EventError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A user action addressed to one element of the tree.
struct Event {
    std::string elementKey;
    ActionKind kind = ActionKind::Tap;
    std::string text; // for SetText
    bool on = false;  // for SetOn
};

struct WindowOptions {
    std::optional<SizeClass> horizontalSizeClass;
    Localizer localize;
    unsigned maxUpdatePasses = 100;
};

struct UpdateStatistics {
    uint64_t bodyEvaluations = 0;
    std::map<std::string, uint64_t> evaluationsByView;
    uint64_t updatePasses = 0;
};

// One window of an app: the root view, the hosts of every custom view shown, and the element tree
// they make. All work happens on the calling thread; every public call returns with the screen
// settled (no invalid views, no pending reactions).
class Window {
public:
    explicit Window(Node content, WindowOptions options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The current element tree, after all pending work.
    const Element& tree();
    // Grows by one each time the element tree is rebuilt after a change.
    uint64_t revision() const;
    // What the last rebuild changed (from revision() - 1 to revision()), so that a host can redraw
    // just that without keeping a copy of the tree.
    const TreeChange& lastChange() const;

    // Applies a user's action, then brings the screen up to date. Throws EventError for an event
    // that does not fit the current tree.
    void perform(const Event& event);

    void setHorizontalSizeClass(std::optional<SizeClass> sizeClass);
    std::optional<SizeClass> horizontalSizeClass() const;

    // Re-evaluates invalid views and runs reactions until nothing is pending. Throws
    // UpdateLoopError, naming the views involved, when that takes more than maxUpdatePasses.
    void settle();

    // The first object of this type in the environment of a view being shown (searching from the
    // root), for tests and tools that set up states no screen reaches.
    template <class T>
    std::shared_ptr<T> environmentObject() {
        return std::static_pointer_cast<T>(environmentObject(typeid(T)));
    }
    std::shared_ptr<void> environmentObject(std::type_index type);

    const UpdateStatistics& statistics() const;
    void resetStatistics();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::ui
