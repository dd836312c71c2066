#pragma once

#include <poll.h>
#include <span>
#include <vector>

namespace platform::desktop {

// Something the main run loop watches while it waits: a display connection, an accessibility bus,
// or a whole foreign event loop such as a GLib main context (whose prepare, query, check and
// dispatch steps map onto these two calls). Both calls run on the loop's thread.
class RunLoopSource {
public:
    virtual ~RunLoopSource() = default;

    // Before the loop waits: append the descriptors to watch, and lower timeoutMs (-1 waits
    // without limit) when the source needs to run sooner.
    virtual void prepare(std::vector<pollfd>& fds, int& timeoutMs) = 0;
    // After the wait, with the descriptors this source appended and their results: do what is due.
    virtual void dispatch(std::span<const pollfd> fds) = 0;
};

} // namespace platform::desktop
