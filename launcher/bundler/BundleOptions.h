#pragma once

#include "platform/foundation/CommandLineReader.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ketrix::bundler {

// The command line of ketrix-bundle.
struct BundleOptions {
    using UsageError = platform::foundation::UsageError;

    static const char* const usage;

    std::string name;
    std::string identifier;
    std::string mainClass;
    std::vector<std::filesystem::path> jars;
    std::vector<std::string> javaOptions;
    std::vector<std::string> arguments;
    std::optional<std::string> jvmVersion;
    std::optional<std::string> runtime; // a Java home to copy, or "jlink"
    std::optional<std::filesystem::path> jdk;
    std::optional<std::filesystem::path> icon;
    std::optional<std::filesystem::path> launcherFolder;
    std::string version = "1.0";
    std::filesystem::path output;
    bool help = false;

    // The arguments after the program name. Throws UsageError naming the faulty argument.
    static BundleOptions parse(std::span<const char* const> arguments);
};

} // namespace ketrix::bundler
