#include "configurator/AppOptions.h"

#include <charconv>
#include <functional>
#include <map>
#include <string_view>

namespace velmora {

namespace {

int parsePort(std::string_view text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
        throw AppOptions::UsageError("--port needs a number from 0 to 65535, not '" +
                                     std::string(text) + "'");
    }
    return port;
}

int parseMilliseconds(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 60000) {
        throw AppOptions::UsageError("--event-delay needs milliseconds from 0 to 60000, not '" +
                                     std::string(text) + "'");
    }
    return value;
}

// Each option takes one value; adding an option is adding a row.
const std::map<std::string_view, std::function<void(AppOptions&, std::string_view)>>& setters() {
    static const std::map<std::string_view, std::function<void(AppOptions&, std::string_view)>>
        table{
            {"--bundle",
             [](AppOptions& options, std::string_view value) { options.bundle = value; }},
            {"--store", [](AppOptions& options, std::string_view value) { options.store = value; }},
            {"--port",
             [](AppOptions& options, std::string_view value) { options.port = parsePort(value); }},
            {"--host", [](AppOptions& options,
                          std::string_view value) { options.host = std::string(value); }},
            {"--locale", [](AppOptions& options,
                            std::string_view value) { options.locale = std::string(value); }},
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
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        }
        if (!argument.starts_with("--")) {
            if (!options.command.empty()) {
                throw UsageError("unexpected argument '" + std::string(argument) + "'");
            }
            options.command = argument;
            continue;
        }
        const auto setter = setters().find(argument);
        if (setter == setters().end()) {
            throw UsageError("unknown option '" + std::string(argument) + "'");
        }
        if (index + 1 == arguments.size()) {
            throw UsageError(std::string(argument) + " needs a value");
        }
        setter->second(options, arguments[++index]);
    }
    if (options.command.empty()) {
        throw UsageError("no command given");
    }
    return options;
}

} // namespace velmora
