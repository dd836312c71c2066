// The least a launcher can do: load the runtime library named by its first argument and call
// JLI_Launch. What ketrix takes beyond this is its own work.

#include <cstdio>
#include <dlfcn.h>

using LaunchFunction = int (*)(int, char**, int, const char**, int, const char**, const char*,
                               const char*, const char*, const char*, int, int, int, int);

int main(int argc, char* argv[]) {
    void* library = argc == 2 ? dlopen(argv[1], RTLD_LAZY) : nullptr;
    void* entry = library != nullptr ? dlsym(library, "JLI_Launch") : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "usage: %s <runtime library with JLI_Launch>\n", argv[0]);
        return 2;
    }
    return reinterpret_cast<LaunchFunction>(entry)(argc, argv, 0, nullptr, 0, nullptr, "", "",
                                                   "java", "java", 0, 0, 0, 0);
}
