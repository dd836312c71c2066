#include "platform/uikit/ApplicationCommandLine.h"

#include <charconv>
#include <functional>
#include <map>
#include <string_view>

namespace platform::uikit {

namespace {

int parsePort(std::string_view text) {
    int port = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
        throw ApplicationCommandLine::UsageError(
            "--port needs a number from 0 (any free port) to 65535, not '" + std::string(text) +
            "'");
    }
    return port;
}

using Setter = std::function<void(ApplicationCommandLine&, std::string_view)>;

// Each option takes one value; adding an option is adding a row.
const std::map<std::string_view, Setter>& setters() {
    static const std::map<std::string_view, Setter> table{
        {"--host", [](ApplicationCommandLine& line, std::string_view value) { line.host = value; }},
        {"--port", [](ApplicationCommandLine& line,
                      std::string_view value) { line.port = parsePort(value); }},
        {"--locale",
         [](ApplicationCommandLine& line, std::string_view value) { line.locale = value; }},
        {"--bundle",
         [](ApplicationCommandLine& line, std::string_view value) { line.bundle = value; }},
    };
    return table;
}

} // namespace

std::string ApplicationCommandLine::usage(const std::string& program) {
    return "usage: " + program +
           " serve [--host ADDR] [--port N] [--locale ID] [--bundle DIR]\n"
           "       " +
           program +
           " --help\n"
           "  serve          show the app to browsers; each browser window is a scene\n"
           "options:\n"
           "  --host ADDR    the address to listen on (default 127.0.0.1)\n"
           "  --port N       the port to listen on (default 8080; 0 picks a free one)\n"
           "  --locale ID    the device locale, e.g. de_DE (default: LC_ALL, LC_MESSAGES, LANG)\n"
           "  --bundle DIR   the app's resources (default: Resources next to the executable, or\n"
           "                 share/" +
           program + " when installed)\n";
}

ApplicationCommandLine ApplicationCommandLine::parse(std::span<const char* const> arguments) {
    ApplicationCommandLine line;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            return line;
        }
        if (!argument.starts_with("--")) {
            if (!line.command.empty()) {
                throw UsageError("unexpected argument '" + std::string(argument) + "'");
            }
            line.command = argument;
            continue;
        }
        const auto setter = setters().find(argument);
        if (setter == setters().end()) {
            throw UsageError("unknown option '" + std::string(argument) + "'");
        }
        if (index + 1 == arguments.size()) {
            throw UsageError(std::string(argument) + " needs a value");
        }
        setter->second(line, arguments[++index]);
    }
    if (line.command != "serve") {
        throw UsageError(line.command.empty() ? "no command given"
                                              : "unknown command '" + line.command + "'");
    }
    return line;
}

} // namespace platform::uikit
