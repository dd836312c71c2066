/*
 * Opens a connection to the session bus at the address the environment names, or else at the "bus"
 * socket in the runtime folder.
 */
#include "platform/desktop/x11/SessionBus.h"

#include <cstdlib>
#include <string>

namespace platform::desktop {

// Returns null when no address is found or connecting fails; the caller owns the connection and
// must unref it.
GDBusConnection* openSessionBus() {
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string address = named && *named ? named : "";
    if (address.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::string socket = runtime ? std::string(runtime) + "/bus" : "";
        if (socket.empty() || !g_file_test(socket.c_str(), G_FILE_TEST_EXISTS)) {
            return nullptr;
        }
        address = "unix:path=" + socket;
    }
    return g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

} // namespace platform::desktop
