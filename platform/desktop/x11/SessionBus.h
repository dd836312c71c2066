#pragma once

#include <gio/gio.h>

namespace platform::desktop {

// A private connection to the session bus named by the environment, or to the user's bus in the
// runtime folder; never one started on the spot, which would outlive this process. Null when
// there is none. The caller closes and unrefs it.
GDBusConnection* openSessionBus();

} // namespace platform::desktop
