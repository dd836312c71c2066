#pragma once

#include "launcher/bundler/BundleOptions.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ketrix::bundler {

// The bundle's Contents/Info.plist as XML: what ketrix reads to start the application.
std::string infoPlist(const BundleOptions& options, const std::optional<std::string>& runtimeName,
                      const std::optional<std::string>& iconFile);

// One JVMArguments entry that ketrix splits back into exactly this argument: quoted when it holds
// whitespace or starts with a quote. Throws BundleError for what no entry can carry.
std::string argumentEntry(const std::string& argument);

} // namespace ketrix::bundler
