#pragma once

#include "launcher/ApplicationBundle.h"
#include "launcher/CommandLine.h"

#include <string>
#include <vector>

namespace ketrix {

// Turns the bundle's settings, the command line, the user's preferences and the environment into
// the runtime's argument vector.
class LaunchConfiguration {
public:
    LaunchConfiguration(const ApplicationBundle& bundle, const CommandLine& commandLine,
                        std::string mainClassName);

    // The complete vector, program name first. Adapts the process environment on the way.
    std::vector<std::string> argumentVector(const std::string& programName);

private:
    struct ArgumentTerms {
        std::vector<std::string> jvmOptions;
        std::vector<std::string> applicationArguments;
        bool ipv6 = false;
    };

    ArgumentTerms splitTerms(const std::vector<std::string>& entries, bool fromDefaults);
    std::vector<std::string> jvmOptions(const ArgumentTerms& configured,
                                        const ArgumentTerms& defaults, bool ipv6) const;
    void adaptEnvironment() const;

    const ApplicationBundle& bundle_;
    const CommandLine& commandLine_;
    std::string mainClassName_;
};

} // namespace ketrix
