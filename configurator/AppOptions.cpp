/*
 * Turns the command line into an AppOptions value. A table maps each option name to a function
 * that stores its value, the shared reader walks the arguments with that table, and parse then
 * checks that there is something to do. Numeric values are range-checked as they are stored, and a
 * bad one ends parsing with a UsageError.
 */
#include "configurator/AppOptions.h"

namespace velmora {

namespace {

using platform::foundation::integerInRange;

// Both ends are allowed: 0 and 65535 pass, 65536 throws.
int parsePort(std::string_view text) {
    if (auto port = integerInRange(text, 0, 65535)) {
        return *port;
    }
    throw AppOptions::UsageError("--port needs a number from 0 to 65535, not '" +
                                 std::string(text) + "'");
}

int parseMilliseconds(std::string_view text) {
    if (auto value = integerInRange(text, 0, 60000)) {
        return *value;
    }
    throw AppOptions::UsageError("--event-delay needs milliseconds from 0 to 60000, not '" +
                                 std::string(text) + "'");
}

const platform::foundation::OptionSetters<AppOptions>& setters() {
    // Built on the first call and kept for the life of the program, so returning a reference is
    // valid. A new option needs an entry here and a line in the usage text.
    static const platform::foundation::OptionSetters<AppOptions> table{
        {"--bundle", [](AppOptions& options, std::string_view value) { options.bundle = value; }},
        {"--store", [](AppOptions& options, std::string_view value) { options.store = value; }},
        {"--port",
         [](AppOptions& options, std::string_view value) { options.port = parsePort(value); }},
        {"--host",
         [](AppOptions& options, std::string_view value) { options.host = std::string(value); }},
        {"--locale",
         [](AppOptions& options, std::string_view value) { options.locale = std::string(value); }},
        {"--event-delay",
         [](AppOptions& options, std::string_view value) {
             options.eventDelayMs = parseMilliseconds(value);
         }},
    };
    return table;
}

} // namespace

AppOptions AppOptions::parse(std::span<const char* const> arguments) {
    AppOptions options;
    auto word = platform::foundation::readCommandLine(arguments, setters(), options);
    options.command = word.command;
    options.help = word.help;
    // A request for help is complete without a command, so it is tested first.
    if (!options.help && options.command.empty()) {
        throw UsageError("no command given");
    }
    return options;
}

} // namespace velmora
