/*
 * Describes the command line as plain data, together with its usage text and the function that
 * parses it. An option that was not given stays an empty optional, so the code that uses it can
 * tell "not given" from any real value and apply its own default.
 */
#pragma once

#include "platform/foundation/CommandLineReader.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace velmora {

// The command line of `velmora COMMAND [OPTIONS]`.
struct AppOptions {
    using UsageError = platform::foundation::UsageError;

    // This text is separate from the table that parse works with, so the two have to be changed
    // together.
    static constexpr const char* usage =
        "usage: velmora check [--bundle DIR] [--locale ID]\n"
        "       velmora serve [--host ADDR] [--port N] [--bundle DIR] [--store PATH]\n"
        "                     [--locale ID] [--event-delay MS]\n"
        "       velmora --help\n"
        "  check          load the catalogue as the app does at start and print it\n"
        "  serve          show the configurator to browsers (default http://127.0.0.1:8080/)\n"
        "options:\n"
        "  --bundle DIR   the resources folder (default: Resources next to the executable, or\n"
        "                 share/velmora when installed)\n"
        "  --store PATH   the persistent store file\n"
        "  --port N       the port to serve on (0 picks a free one)\n"
        "  --host ADDR    the address to serve on\n"
        "  --locale ID    the device locale, e.g. de_DE (default: LC_ALL, LC_MESSAGES, LANG)\n"
        "  --event-delay MS  hold every user event MS milliseconds first (for tests of slow "
        "answers)\n";

    // Empty only when help is set; parse throws otherwise.
    std::string command;
    bool help = false; // --help or -h: print the usage, nothing else
    std::optional<std::filesystem::path> bundle;
    std::optional<std::filesystem::path> store;
    // Empty and 0 differ: 0 is an explicit request for a free port.
    std::optional<int> port;
    std::optional<std::string> host;
    std::optional<std::string> locale;
    // From 0 to 60000 when given.
    std::optional<int> eventDelayMs;

    // The arguments after the program name. Throws UsageError naming the faulty argument.
    static AppOptions parse(std::span<const char* const> arguments);
};

} // namespace velmora
