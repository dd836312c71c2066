#pragma once

#include "platform/desktop/x11/X11Connection.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {

// Reads of window properties; nothing when the window, the property or the connection is gone.
// On the connection's thread.
std::optional<std::string> stringProperty(X11Connection& connection, Window window, Atom property,
                                          Atom type);
// 32-bit items (CARDINAL, WINDOW, ATOM), as Xlib hands them over: one long each.
std::vector<long> cardinalProperty(X11Connection& connection, Window window, Atom property);

} // namespace platform::desktop
