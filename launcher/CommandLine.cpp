/*
 * Reads the launcher's flags once in the constructor and filters the arguments on request. Flags
 * are compared through simplifiedArg(), so spelling variants match, while arguments_ keeps the
 * text as given. javaFlagIndex_ remembers where the flag for the path stood, which lets the later
 * passes leave the path out.
 */
#include "launcher/CommandLine.h"

#include "launcher/Arguments.h"

#include <regex>

namespace ketrix {

namespace {

// Matches -psn_0_12345, for example: one digit, an underscore, then one or more digits.
bool isProcessSerialNumber(const std::string& argument) {
    static const std::regex pattern(R"(^-psn_\d_\d+$)");
    return std::regex_match(argument, pattern);
}

} // namespace

CommandLine::CommandLine(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        auto flag = simplifiedArg(arguments_[i]);
        if (flag == "-dbg") {
            debugging_ = true;
        } else if (flag == "-verbose") {
            verbose_ = true;
        } else if (flag == "-ipv6") {
            ipv6_ = true;
        } else if (flag == "-java" && i + 1 < arguments_.size()) {
            // The path is stepped over so that it is not read as a flag itself. A "-java" in last
            // place has no value and stays an application argument.
            javaPath_ = arguments_[i + 1];
            javaFlagIndex_ = i;
            ++i;
        }
    }
}

std::vector<std::string> CommandLine::jvmOptions() const {
    std::vector<std::string> options;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        bool isJavaPath = javaFlagIndex_ && i == *javaFlagIndex_ + 1;
        if (!isJavaPath && arguments_[i].starts_with("-J") && arguments_[i].size() > 2) {
            options.push_back(arguments_[i].substr(2));
        }
    }
    return options;
}

std::vector<std::string> CommandLine::applicationArguments(bool ignoreProcessSerialNumbers) const {
    std::vector<std::string> passed;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        const auto& argument = arguments_[i];
        if (javaFlagIndex_ && (i == *javaFlagIndex_ || i == *javaFlagIndex_ + 1)) {
            continue;
        }
        if (ignoreProcessSerialNumbers && isProcessSerialNumber(argument)) {
            continue;
        }
        // -dbg and -verbose are not filtered, so the application receives them too.
        if (argument.starts_with("-J") || simplifiedArg(argument) == "-ipv6") {
            continue;
        }
        passed.push_back(argument);
    }
    return passed;
}

} // namespace ketrix
