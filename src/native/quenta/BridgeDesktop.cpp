/*
 * Chooses one desktop for the whole process from an environment variable, and posts notifications
 * on it with or without a name.
 */
#include "src/native/quenta/BridgeDesktop.h"

#include <cstdlib>

namespace quenta {

platform::desktop::Desktop& bridgeDesktop() {
    // The static runs the lambda once, so choose comes before shared and later changes to
    // QUENTA_DESKTOP have no effect.
    static platform::desktop::Desktop& desktop = []() -> platform::desktop::Desktop& {
        const char* choice = std::getenv("QUENTA_DESKTOP");
        platform::desktop::Desktop::choose({choice ? choice : "", "libquenta", "QUENTA_DESKTOP"});
        return platform::desktop::Desktop::shared();
    }();
    return desktop;
}

} // namespace quenta

void quentaDesktopPostDistributedNotification(const char* name) {
    std::optional<std::string> text;
    if (name) {
        text = name;
    }
    quenta::bridgeDesktop().postDistributedNotification(text);
}
