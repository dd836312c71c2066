#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace platform::desktop {

// What the kernel tells of a process of this machine through /proc. Every read may find the
// process gone, and then answers nothing.
struct ProcessFacts {
    int pid = 0;
    uid_t owner = 0;
    std::optional<std::string> executablePath;
    std::optional<std::string> command; // the kernel's short name
    int architecture = 0;               // the platform's executable-architecture code; 0 unknown
    std::optional<double> launchDate;   // whole seconds since 1970-01-01 00:00 UTC

    // Nothing when there is no such process (or it has gone meanwhile).
    static std::optional<ProcessFacts> read(int pid);
};

// The platform's architecture code of an ELF executable's machine; 0 for another file or machine.
int elfArchitecture(const std::string& path);

// A file URL of an absolute path, with the characters a URL may not hold percent-encoded.
std::string fileURL(const std::string& path, bool directory = false);

} // namespace platform::desktop
