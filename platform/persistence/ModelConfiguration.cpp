/*
 * Picks the default place of a store file from the environment, falling back step by step.
 */
#include "platform/persistence/ModelConfiguration.h"

#include <cstdlib>

namespace platform::persistence {

std::filesystem::path ModelConfiguration::defaultStoreURL(const std::string& applicationName,
                                                          const std::string& storeName) {
    std::filesystem::path dataHome;
    // The variable counts when it holds an absolute path; a relative or empty one falls through to
    // HOME, giving for example /home/u/.local/share/App/default.store.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        dataHome = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        dataHome = std::filesystem::path(home) / ".local" / "share";
    } else {
        dataHome = std::filesystem::temp_directory_path();
    }
    return dataHome / applicationName / (storeName + ".store");
}

} // namespace platform::persistence
