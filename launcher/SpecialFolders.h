#pragma once

#include "platform/foundation/StandardFolders.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ketrix {

using FolderTable = std::vector<std::pair<std::string, std::string>>;

// One row of the special-folder table: records the platform's first path of the kind under key.
std::optional<std::string>
addDirectoryToDictionary(platform::foundation::StandardFolders::Directory directory,
                         platform::foundation::StandardFolders::Domain domain,
                         const std::string& key, FolderTable& dictionary);

// The whole table ("LibraryDirectory", "DocumentsDirectory", ...), for specialFolders.
FolderTable collectSpecialFolders();

// Every "$APP_ROOT", then "$JVM_RUNTIME", then "$<folder key>" replaced by its path.
std::string replacePlaceholders(std::string_view text);

} // namespace ketrix
