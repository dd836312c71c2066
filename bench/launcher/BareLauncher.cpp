// The least a launcher can do: load the runtime library named by its first argument and call
// JLI_Launch, the same way ketrix does. What ketrix takes beyond this is its own work.

#include "launcher/JavaRuntimeLibrary.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    auto runtime = ketrix::JavaRuntimeLibrary::open(argc == 2 ? std::optional<std::string>(argv[1])
                                                              : std::nullopt);
    if (!runtime) {
        std::fprintf(stderr, "usage: %s <runtime library with JLI_Launch>\n", argv[0]);
        return 2;
    }
    return runtime->launch(argc, argv);
}
