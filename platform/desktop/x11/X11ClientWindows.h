#pragma once

#include "platform/desktop/x11/X11Connection.h"

#include <vector>

namespace platform::desktop {

// The applications' top-level windows as the window manager lists them, and the input focus
// among them. On the connection's thread.

// The window manager's list of managed windows; where none publishes one, the top-level windows.
std::vector<Window> clientWindows(X11Connection& connection);
// The top-level window that holds `window`: itself, or its ancestor just below the root.
Window topLevel(X11Connection& connection, Window window);
// The window manager's active window; without a window manager, the one with the input focus.
Window activeWindow(X11Connection& connection);
// The process whose window holds the input focus; 0 for none.
int focusedProcess(X11Connection& connection);
// Gives the input focus to a shown window of the process (asking the window manager, where one
// runs, to activate it); false when the process shows none.
bool focusProcess(X11Connection& connection, int pid);

} // namespace platform::desktop
