/*
 * Opens a Java launcher library with dlopen() and starts the runtime through its JLI_Launch
 * function.
 */
#include "launcher/JavaRuntimeLibrary.h"

#include <dlfcn.h>

namespace ketrix {

std::optional<JavaRuntimeLibrary> JavaRuntimeLibrary::open(const std::optional<std::string>& path) {
    if (!path) {
        return std::nullopt;
    }
    void* library = dlopen(path->c_str(), RTLD_LAZY);
    if (library == nullptr) {
        return std::nullopt;
    }
    void* entry = dlsym(library, "JLI_Launch");
    if (entry == nullptr) {
        dlclose(library);
        return std::nullopt;
    }
    return JavaRuntimeLibrary(reinterpret_cast<LaunchFunction>(entry));
}

int JavaRuntimeLibrary::launch(int argc, char** argv) const {
    // The separate option and class path lists are passed empty, as count 0 with a null array, so
    // argv alone carries the arguments.
    return entry_(argc, argv, 0, nullptr, 0, nullptr, "", "", "java", "java", false, false, false,
                  0);
}

} // namespace ketrix
