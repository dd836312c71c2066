#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::appkit {

// Starting a program again with administrator privileges: the platform's script form of the
// request (for logs), and the request itself through pkexec, which asks for credentials.
//
// pkexec's own statuses for a refusal (126) and a failure (127) are also statuses a program may
// end with, so the outcome is never read from a status: the copy reports on a pipe that it has
// started, a sign nothing else can give.
class PrivilegedRelaunch {
public:
    explicit PrivilegedRelaunch(std::string programName) : programName_(std::move(programName)) {}

    // `do shell script "…" with administrator privileges`, starting the program in the background
    // with its output discarded; the program name is one literal shell word.
    std::string appleScriptSource() const;

    // Starts executablePath (absolute) as the super-user, without arguments and with its output
    // discarded. True as soon as the copy has reported that it runs (its end is not awaited);
    // false when pkexec is missing, the user cancels or is refused, or the copy never started.
    static bool run(const std::string& executablePath);

    // What pkexec is asked to run: `env`, the user's display settings and the marker that lets
    // the copy report back, then the program. No shell is involved. Nothing for a path that env
    // cannot run (a file name holding "=").
    static std::optional<std::vector<std::string>>
    pkexecArguments(const std::string& executablePath, const std::string& token);

    // In a copy that run() started: reports to the waiting process that the copy runs and sends
    // the copy's own output to /dev/null. True there, false in any other process. A copy must not
    // ask for privileges again, even when pkexec left it without them.
    static bool confirmStartedCopy();

private:
    std::string programName_;
};

} // namespace platform::appkit
