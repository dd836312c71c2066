#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::foundation {

// What is wrong with a command line, naming the faulty argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command word and the help request of `COMMAND [--OPTION VALUE]...` or `--help`.
struct CommandWord {
    std::string command; // empty when none was given
    bool help = false;   // --help or -h
};

// What each option does with its value; adding an option is adding a row.
template <typename Options>
using OptionSetters = std::map<std::string_view, std::function<void(Options&, std::string_view)>>;

// Reads the arguments after the program name: every option takes one value, handed to its setter,
// and --help or -h ends the reading. Throws UsageError on an unknown option, an option without its
// value or a second command word.
template <typename Options>
CommandWord readCommandLine(std::span<const char* const> arguments,
                            const OptionSetters<Options>& setters, Options& options) {
    CommandWord word;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            word.help = true;
            return word;
        }
        if (!argument.starts_with("-")) {
            if (!word.command.empty()) {
                throw UsageError("unexpected argument '" + std::string(argument) + "'");
            }
            word.command = argument;
            continue;
        }
        const auto setter = setters.find(argument);
        if (setter == setters.end()) {
            throw UsageError("unknown option '" + std::string(argument) + "'");
        }
        if (index + 1 == arguments.size()) {
            throw UsageError(std::string(argument) + " needs a value");
        }
        setter->second(options, arguments[++index]);
    }
    return word;
}

// The whole text as a whole number from low to high, or nothing.
std::optional<int> integerInRange(std::string_view text, int low, int high);

} // namespace platform::foundation
