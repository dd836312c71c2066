#pragma once

#include "platform/foundation/CommandLineReader.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace platform::uikit {

// The command line of an app started by UIApplicationMain: `APP serve [OPTIONS]`.
struct ApplicationCommandLine {
    using UsageError = foundation::UsageError;

    static std::string usage(const std::string& program);

    std::string command;
    bool help = false; // --help or -h: print the usage, nothing else
    std::string host = "127.0.0.1";
    int port = 8080; // 0 picks a free port
    std::optional<std::string> locale;
    std::optional<std::filesystem::path> bundle;

    // The arguments after the program name. Throws UsageError naming the faulty argument.
    static ApplicationCommandLine parse(std::span<const char* const> arguments);
};

} // namespace platform::uikit
