/*
 * Carries out an action by typing its key into the right window. pressKeyIn finds an accessible
 * that takes focus, grabs focus for it, polls until focus has arrived, and only then sends the
 * key. The order matters because the key event names no target: it goes to whatever has focus at
 * that moment.
 */
#include "platform/desktop/x11/atspi/AtspiKeyActions.h"

#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

#include <chrono>
#include <thread>

namespace platform::desktop {

namespace {

bool hasState(AtspiAccessible* accessible, AtspiStateType state) {
    Owned<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
    // An accessible whose state set cannot be had counts as lacking the state.
    return states && atspi_state_set_contains(states.get(), state);
}

// The first showing, focusable accessible at or below `root`, in the toolkit's order.
AtspiAccessible* focusableIn(AtspiAccessible* root) {
    // The root qualifies by being focusable alone; only accessibles found below it must also be
    // showing.
    if (hasState(root, ATSPI_STATE_FOCUSABLE)) {
        // The extra reference lets the caller release the result the same way whether it is the
        // root or a match.
        return static_cast<AtspiAccessible*>(g_object_ref(root));
    }
    Owned<AtspiCollection> collection(atspi_accessible_get_collection_iface(root));
    if (!collection) {
        return nullptr;
    }
    Owned<AtspiStateSet> wanted(atspi_state_set_new(nullptr));
    atspi_state_set_add(wanted.get(), ATSPI_STATE_FOCUSABLE);
    atspi_state_set_add(wanted.get(), ATSPI_STATE_SHOWING);
    Owned<AtspiMatchRule> rule(atspi_match_rule_new(
        wanted.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, nullptr,
        ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, FALSE));
    GArray* matches = atspi_collection_get_matches(
        collection.get(), rule.get(), ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, nullptr);
    AtspiAccessible* found = nullptr;
    for (guint i = 0; matches && i < matches->len; ++i) {
        AtspiAccessible* match = g_array_index(matches, AtspiAccessible*, i);
        found ? g_object_unref(match) : void(found = match);
    }
    if (matches) {
        g_array_free(matches, TRUE);
    }
    return found;
}

// The top-level window an accessible lies in: the last ancestor below its application.
Owned<AtspiAccessible> topLevelOf(AtspiAccessible* accessible) {
    Owned<AtspiAccessible> current(static_cast<AtspiAccessible*>(g_object_ref(accessible)));
    while (true) {
        // For a button in a panel in a frame of an application, the walk goes button, panel, frame
        // and stops there, since the frame's parent is the application. An accessible without a
        // parent is its own top level.
        Owned<AtspiAccessible> parent(atspi_accessible_get_parent(current.get(), nullptr));
        if (!parent || atspi_accessible_get_role(parent.get(), nullptr) == ATSPI_ROLE_APPLICATION ||
            atspi_accessible_get_role(parent.get(), nullptr) == ATSPI_ROLE_DESKTOP_FRAME) {
            return current;
        }
        current = std::move(parent);
    }
}

// The key must reach the window that has the server's focus; the toolkit says when its window
// became the active one.
bool awaitActive(AtspiAccessible* focused, int timeoutMs) {
    Owned<AtspiAccessible> window = topLevelOf(focused);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The states are tested before the deadline, so a timeout of 0 still succeeds when focus is
    // already there. Each round sleeps 10 ms and blocks the calling thread.
    while (
        !(hasState(window.get(), ATSPI_STATE_ACTIVE) && hasState(focused, ATSPI_STATE_FOCUSED))) {
        // A defunct control can no longer gain focus, so the wait ends early.
        if (std::chrono::steady_clock::now() >= giveUp || hasState(focused, ATSPI_STATE_DEFUNCT)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

AXError pressKeyIn(AtspiAccessible* target, unsigned keysym, int timeoutMs) {
    Owned<AtspiAccessible> focusable(focusableIn(target));
    Owned<AtspiComponent> component(
        focusable ? atspi_accessible_get_component_iface(focusable.get()) : nullptr);
    if (!component) {
        return AXError::ActionUnsupported;
    }
    GError* error = nullptr;
    // A successful grab only means the request was accepted; awaitActive confirms that focus
    // really moved.
    if (!atspi_component_grab_focus(component.get(), &error)) {
        g_clear_error(&error);
        return AXError::Failure;
    }
    if (!awaitActive(focusable.get(), timeoutMs)) {
        return AXError::CannotComplete;
    }
    const bool typed =
        atspi_generate_keyboard_event(static_cast<glong>(keysym), nullptr, ATSPI_KEY_SYM, &error);
    g_clear_error(&error);
    return typed ? AXError::Success : AXError::CannotComplete;
}

} // namespace platform::desktop
