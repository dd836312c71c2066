#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ketrix {

// The executable's own arguments: the few flags the launcher reads itself, and what it passes on.
class CommandLine {
public:
    explicit CommandLine(std::vector<std::string> arguments);

    bool debugging() const { return debugging_; }
    bool verbose() const { return verbose_; }
    bool ipv6() const { return ipv6_; }
    // The path of a `java` executable given with "-java".
    const std::optional<std::string>& javaPath() const { return javaPath_; }

    // The arguments that start with "-J", without those two characters; a lone "-J" gives none.
    std::vector<std::string> jvmOptions() const;
    // The arguments for the application: all but "-J…", "-ipv6", "-java" with its value and, when
    // ignoring process serial numbers, "-psn_…" arguments.
    std::vector<std::string> applicationArguments(bool ignoreProcessSerialNumbers) const;

private:
    std::vector<std::string> arguments_;
    bool debugging_ = false;
    bool verbose_ = false;
    bool ipv6_ = false;
    std::optional<std::string> javaPath_;
    std::optional<std::size_t> javaFlagIndex_;
};

} // namespace ketrix
