/*
 * Turns an app's arguments into an ApplicationCommandLine or throws UsageError. The words go
 * through foundation::readCommandLine with a table that pairs each option with a lambda storing
 * its value, and the resulting command is then checked. The help text is written out separately,
 * so a new option needs an entry in both the table and usage().
 */
#include "platform/uikit/ApplicationCommandLine.h"

namespace platform::uikit {

namespace {

int parsePort(std::string_view text) {
    // Both ends are allowed: 0 and 65535 pass, while 65536 ends in the exception below.
    if (auto port = foundation::integerInRange(text, 0, 65535)) {
        return *port;
    }
    throw ApplicationCommandLine::UsageError(
        "--port needs a number from 0 (any free port) to 65535, not '" + std::string(text) + "'");
}

const foundation::OptionSetters<ApplicationCommandLine>& setters() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const foundation::OptionSetters<ApplicationCommandLine> table{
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
    auto word = foundation::readCommandLine(arguments, setters(), line);
    line.command = word.command;
    line.help = word.help;
    // Help is considered first, so a request for it is accepted even without a command. Otherwise
    // "serve" is the one command that passes.
    if (!line.help && line.command != "serve") {
        throw UsageError(line.command.empty() ? "no command given"
                                              : "unknown command '" + line.command + "'");
    }
    return line;
}

} // namespace platform::uikit
