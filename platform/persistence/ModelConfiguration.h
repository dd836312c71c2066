#pragma once

#include "platform/persistence/Schema.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform::persistence {

// Where and how one store of a container keeps its data.
struct ModelConfiguration {
    std::optional<std::string> name; // none: the default store
    Schema schema;
    bool isStoredInMemoryOnly = false;
    bool allowsSave = true;
    std::filesystem::path url; // the store file (unused in memory)

    // "<data home>/<application>/<store name>.store", the data home being $XDG_DATA_HOME or
    // ~/.local/share.
    static std::filesystem::path defaultStoreURL(const std::string& applicationName,
                                                 const std::string& storeName = "default");
};

} // namespace platform::persistence
