// A second process for the distributed-notification tests: listens on the session bus, says
// "listening" once it hears, then prints the name of each notification ("(none)" without one).
#include "platform/desktop/x11/SessionBusNotifications.h"

#include <cstdio>

int main() {
    platform::desktop::SessionBusNotifications notifications(
        [](const std::optional<std::string>& name) {
            std::printf("%s\n", name ? name->c_str() : "(none)");
            std::fflush(stdout);
        });
    std::printf("listening\n");
    std::fflush(stdout);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
