// Distributed notifications on X travel as signals on the session bus (SessionBusNotifications),
// received through GLib's default context, which the accessibility object drives on the loop.
#include "platform/desktop/x11/SessionBusNotifications.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Desktop.h"

namespace platform::desktop {

// On the loop's thread.
SessionBusNotifications& X11Desktop::notifications() {
    if (!notifications_) {
        accessibility();
        notifications_ = std::make_unique<SessionBusNotifications>(
            [this](const std::optional<std::string>& name) { deliverDistributed(name); });
    }
    return *notifications_;
}

void X11Desktop::publishDistributed(const std::optional<std::string>& name) {
    // Without a session bus the notification stays in this process.
    if (!connection_->call([&] { return notifications().post(name); })) {
        Desktop::publishDistributed(name);
    }
}

void X11Desktop::listenForDistributed() {
    connection_->call([this] { notifications(); });
}

} // namespace platform::desktop
