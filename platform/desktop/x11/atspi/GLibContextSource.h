#pragma once

#include "platform/desktop/RunLoopSource.h"

#include <glib.h>
#include <vector>

namespace platform::desktop {

// GLib's default main context, driven by the main run loop: libatspi delivers its D-Bus replies
// and events through that context, and is only safe on the one thread that iterates it. Built,
// used and destroyed on the loop's thread, which owns the context meanwhile.
class GLibContextSource : public RunLoopSource {
public:
    GLibContextSource();
    ~GLibContextSource() override;
    GLibContextSource(const GLibContextSource&) = delete;
    GLibContextSource& operator=(const GLibContextSource&) = delete;

    void prepare(std::vector<pollfd>& fds, int& timeoutMs) override;
    void dispatch(std::span<const pollfd> fds) override;

private:
    void checkAndDispatch(const pollfd* results);

    GMainContext* context_;
    std::vector<GPollFD> polled_;
    gint priority_ = 0;
    bool prepared_ = false;
};

} // namespace platform::desktop
