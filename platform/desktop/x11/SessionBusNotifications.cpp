/*
 * Carries an optional string over D-Bus as a signal with a boolean and a string, where the boolean
 * says whether the string counts. The constructor subscribes and then makes one blocking call;
 * post() emits and flushes; signals come back through onSignal, which rebuilds the optional and
 * calls the stored handler. All of it hangs on bus_: when that is null, construction stops early
 * and post() and the destructor do nothing.
 */
#include "platform/desktop/x11/SessionBusNotifications.h"

#include "platform/desktop/x11/SessionBus.h"

namespace platform::desktop {

namespace {

constexpr int replyTimeoutMs = 6000;

void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
              GVariant* parameters, gpointer self) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(bs)"))) {
        return; // someone else's idea of the signal
    }
    gboolean hasName = FALSE;
    const gchar* name = nullptr;
    // The & in the format borrows the string from parameters, so it is copied into a std::string
    // before the handler sees it.
    g_variant_get(parameters, "(b&s)", &hasName, &name);
    auto& received = *static_cast<SessionBusNotifications::Handler*>(self);
    received(hasName ? std::optional<std::string>(name) : std::nullopt);
}

} // namespace

SessionBusNotifications::SessionBusNotifications(Handler received)
    : received_(std::move(received)), bus_(openSessionBus()) {
    if (!bus_) {
        return;
    }
    // The subscription keeps the address of received_, which is why the object must stay in place
    // while subscribed.
    subscription_ =
        g_dbus_connection_signal_subscribe(bus_, nullptr, interface, member, path, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, onSignal, &received_, nullptr);
    // The match rule is sent without waiting; a round trip after it means the bus has it, so a
    // notification posted from now on is heard.
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
        nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, replyTimeoutMs, nullptr, nullptr);
    if (reply) {
        g_variant_unref(reply);
    }
}

SessionBusNotifications::~SessionBusNotifications() {
    if (!bus_) {
        return;
    }
    g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_dbus_connection_close_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
}

// Also false when emitting or flushing fails. The flush runs only after a successful emit, so
// error is never set twice.
bool SessionBusNotifications::post(const std::optional<std::string>& name) {
    if (!bus_) {
        return false;
    }
    GError* error = nullptr;
    const bool sent =
        g_dbus_connection_emit_signal(
            bus_, nullptr, path, interface, member,
            g_variant_new("(bs)", name.has_value(), name ? name->c_str() : ""), &error) &&
        g_dbus_connection_flush_sync(bus_, nullptr, &error);
    g_clear_error(&error);
    return sent;
}

} // namespace platform::desktop
