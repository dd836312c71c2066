#pragma once

#include <optional>
#include <string>

namespace ketrix {

// The runtime's launcher may execute this process again (same process id, the argument vector it
// was given) when it needs another library path. The launcher marks its environment with its
// process id and the runtime library before handing over, so that the new image recognises itself
// and passes its arguments on unchanged instead of assembling them a second time. A child process
// has another id and so never mistakes the inherited mark for its own.
class ReexecGuard {
public:
    static void mark(const std::string& libraryPath);

    // The runtime library of the launch this process continues, when it is such a re-execution.
    static std::optional<std::string> continuedLaunchLibrary();
};

} // namespace ketrix
