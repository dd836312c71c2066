// Chooses the process's desktop from QUENTA_DESKTOP, as the bridge does, and prints what it got:
// "trusted <0|1> displays <n> applications <n> windows <n>".
#include "platform/desktop/Desktop.h"

#include <cstdio>
#include <cstdlib>

int main() {
    using namespace platform::desktop;
    const char* choice = std::getenv("QUENTA_DESKTOP");
    Desktop::choose({choice ? choice : "", "libquenta", "QUENTA_DESKTOP"});
    Desktop& desktop = Desktop::shared();
    std::printf("trusted %d displays %zu applications %zu windows %zu\n",
                desktop.isProcessTrusted(false) ? 1 : 0, desktop.displays().size(),
                desktop.runningApplications().size(),
                desktop.windowList(0, 0).as<ValueArray>().items.size());
    return 0;
}
