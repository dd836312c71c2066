#pragma once

#include <functional>
#include <gio/gio.h>
#include <optional>
#include <string>

namespace platform::desktop {

// Distributed notifications as signals on the session bus, so that every process of the session
// can post them (with dbus-send, say) and hear them:
//
//   path /org/velmora/quenta/DistributedNotifications
//   interface org.velmora.quenta.DistributedNotifications, signal Posted(b hasName, s name)
//
// A posting process hears its own notification back from the bus, like every other listener.
// Signals are received through GLib's default main context, which must be driven on the thread
// that makes this object.
class SessionBusNotifications {
public:
    using Handler = std::function<void(const std::optional<std::string>& name)>;

    static constexpr const char* path = "/org/velmora/quenta/DistributedNotifications";
    static constexpr const char* interface = "org.velmora.quenta.DistributedNotifications";
    static constexpr const char* member = "Posted";

    // Listens from the start; without a session bus it neither listens nor posts.
    explicit SessionBusNotifications(Handler received);
    ~SessionBusNotifications();
    SessionBusNotifications(const SessionBusNotifications&) = delete;
    SessionBusNotifications& operator=(const SessionBusNotifications&) = delete;

    // False when there is no bus to post on.
    bool post(const std::optional<std::string>& name);

private:
    Handler received_;
    GDBusConnection* bus_;
    guint subscription_ = 0;
};

} // namespace platform::desktop
