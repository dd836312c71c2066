/*
 * Builds a private desktop session in the order its parts depend on each other: the X server as a
 * member, then a dbus-daemon whose printed address goes into the environment, then the
 * accessibility launcher, which counts as ready once its name has an owner on that bus. The same
 * settings go to this process through setenv and to child processes through environment(), so the
 * two lists must agree. The destructor takes the parts down in reverse.
 */
#include "AccessibilitySession.h"

#include <cstdlib>
#include <filesystem>
#include <gio/gio.h>
#include <stdexcept>

namespace platform::desktop::testing {

namespace {

constexpr const char* launcherPath = "/usr/libexec/at-spi-bus-launcher";

// Waits until the launcher owns its name on the session bus, as the launcher says nothing on its
// output once it is ready.
bool waitForName(const std::string& address, const char* name) {
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!bus) {
        return false;
    }
    GMainContext* context = g_main_context_new();
    // The watch calls back in the context that is the thread's default when it is made, so a fresh
    // one keeps this wait from running sources of GLib's default context.
    g_main_context_push_thread_default(context);
    bool appeared = false;
    guint watch = g_bus_watch_name_on_connection(
        bus, name, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, gpointer flag) {
            *static_cast<bool*>(flag) = true;
        },
        nullptr, &appeared, nullptr);
    // A guard against a launcher that never comes up, not a measure.
    gint64 giveUp = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
    while (!appeared && g_get_monotonic_time() < giveUp) {
        g_main_context_iteration(context, TRUE);
    }
    // The callback writes through a pointer to the local flag, so the watch must end before this
    // function returns.
    g_bus_unwatch_name(watch);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return appeared;
}

std::string makeRuntimeDir() {
    // mkdtemp replaces the X's in place, so the string it was given holds the folder's real name
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "quenta-a11y-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

} // namespace

AccessibilitySession::AccessibilitySession() : runtimeDir_(makeRuntimeDir()) {
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // An inherited address would lead libatspi to another session's accessibility bus.
    unsetenv("AT_SPI_BUS_ADDRESS");
    unsetenv("NO_AT_BRIDGE");
    sessionBus_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"},
        Environment{});
    auto address = sessionBus_->lineStartingWith("unix:");
    if (!address) {
        throw std::runtime_error("dbus-daemon did not start (is the dbus package installed?)");
    }
    busAddress_ = *address;
    setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.c_str(), 1);
    launcher_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{launcherPath, "--launch-immediately"}, environment());
    if (!waitForName(busAddress_, "org.a11y.Bus")) {
        throw std::runtime_error("at-spi-bus-launcher did not come up (at-spi2-core)");
    }
}

AccessibilitySession::~AccessibilitySession() {
    // The launcher stops the accessibility bus, whose registry then leaves too.
    launcher_.reset();
    sessionBus_.reset();
    // With an error code remove_all does not throw on a file system error, which a destructor must
    // not let out.
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir_, ignored);
}

Environment AccessibilitySession::environment() const {
    return {{"DISPLAY", server_.display()},       {"DBUS_SESSION_BUS_ADDRESS", busAddress_},
            {"XDG_RUNTIME_DIR", runtimeDir_},     {"GSETTINGS_BACKEND", std::string("memory")},
            {"AT_SPI_BUS_ADDRESS", std::nullopt}, {"NO_AT_BRIDGE", std::nullopt}};
}

} // namespace platform::desktop::testing
