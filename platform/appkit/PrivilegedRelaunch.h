#pragma once

#include <string>
#include <string_view>

namespace platform::appkit {

// Starting a program again with administrator privileges: the platform's script form of the
// request (for logs), and the request itself through pkexec, which asks for credentials.
class PrivilegedRelaunch {
public:
    explicit PrivilegedRelaunch(std::string programName) : programName_(std::move(programName)) {}

    // `do shell script "…" with administrator privileges`, starting the program in the background
    // with its output discarded; the program name is one literal shell word.
    std::string appleScriptSource() const;

    // Runs executablePath (absolute) as the super-user, without arguments, output discarded, and
    // waits for it. False when pkexec is missing or the user cancels or is refused.
    static bool run(const std::string& executablePath);

private:
    std::string programName_;
};

} // namespace platform::appkit
