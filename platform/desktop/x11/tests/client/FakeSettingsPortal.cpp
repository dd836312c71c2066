// A settings portal for the tests, on the session bus of DBUS_SESSION_BUS_ADDRESS: it answers
// Read("org.freedesktop.appearance", "color-scheme") with the number given, wrapped twice in a
// variant as older portals do when the second argument is "nested". Prints "ready" once it owns
// its name.
//
//   x11-fake-settings-portal <color-scheme> [nested]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gio/gio.h>

namespace {

// GDBus dispatches by this description: a call to a method not listed here is refused before it
// reaches onCall().
constexpr const char* introspection = R"(<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
  </interface>
</node>)";

// Both are set in main() before the bus name is requested, and onCall() only reads them.
guint32 colorScheme = 0;
bool nested = false;

void onCall(GDBusConnection*, const char*, const char*, const char*, const char* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    const char* nameSpace = nullptr;
    const char* key = nullptr;
    // With "&s" the strings are borrowed from parameters, so they must not be freed and are valid
    // only as long as it is.
    g_variant_get(parameters, "(&s&s)", &nameSpace, &key);
    if (std::strcmp(method, "Read") != 0 ||
        std::strcmp(nameSpace, "org.freedesktop.appearance") != 0 ||
        std::strcmp(key, "color-scheme") != 0) {
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.portal.Error.NotFound", "Requested setting not found");
        return;
    }
    // A new variant starts with a floating reference, which the container it is put into takes
    // over, so nothing is released here. The plain reply is a variant holding the number; when
    // nested, that variant holds another one with the number inside.
    GVariant* value = g_variant_new_uint32(colorScheme);
    if (nested) {
        value = g_variant_new_variant(value);
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
}

void onName(GDBusConnection*, const char*, gpointer) {
    std::printf("ready\n");
    // Standard output is fully buffered when it is a pipe, so without the flush the test would
    // wait in vain for "ready".
    std::fflush(stdout);
}

// Also called when the name cannot be had in the first place or the bus connection closes. Leaving
// the loop then ends the process.
void onNameLost(GDBusConnection*, const char*, gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x11-fake-settings-portal <color-scheme> [nested]\n");
        return 2;
    }
    colorScheme = static_cast<guint32>(std::strtoul(argv[1], nullptr, 10));
    nested = argc > 2 && std::strcmp(argv[2], "nested") == 0;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "x11-fake-settings-portal: %s\n", error->message);
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
    static const GDBusInterfaceVTable vtable{onCall, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so a client that sees the name finds
    // the object already answering.
    g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                      &vtable, nullptr, nullptr, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE,
                                 onName, onNameLost, loop, nullptr);
    // Both the name callbacks and the Read calls are delivered from this loop, so "ready" is not
    // printed before it runs.
    g_main_loop_run(loop);
    return 0;
}
