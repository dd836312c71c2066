/*
 * Splits one iteration of GLib's default context around a poll that the caller makes. prepare()
 * hands out GLib's descriptors and timeout, and dispatch() feeds the poll's results to
 * g_main_context_check and runs what is ready. polled_ and priority_ carry the round from one half
 * to the other, while prepared_ says that a check is still owed.
 */
#include "platform/desktop/x11/atspi/GLibContextSource.h"

#include <algorithm>

namespace platform::desktop {

GLibContextSource::GLibContextSource() : context_(g_main_context_default()) {
    g_main_context_acquire(context_);
}

GLibContextSource::~GLibContextSource() {
    g_main_context_release(context_);
}

void GLibContextSource::prepare(std::vector<pollfd>& fds, int& timeoutMs) {
    // The loop may take another round without polling; GLib wants each prepare to be checked.
    if (prepared_) {
        checkAndDispatch(nullptr);
    }
    g_main_context_prepare(context_, &priority_);
    gint timeout = -1;
    polled_.resize(8);
    gint needed;
    // The query returns the number it needs even when the array is too small: 11 needed with 8
    // slots grows it to 11 and asks again.
    while ((needed = g_main_context_query(context_, priority_, &timeout, polled_.data(),
                                          static_cast<gint>(polled_.size()))) >
           static_cast<gint>(polled_.size())) {
        polled_.resize(static_cast<std::size_t>(needed));
    }
    polled_.resize(static_cast<std::size_t>(needed));
    prepared_ = true;
    for (const GPollFD& fd : polled_) {
        fds.push_back(pollfd{fd.fd, static_cast<short>(fd.events), 0});
    }
    // GLib's -1 means no limit and must not enter the minimum.
    if (timeout >= 0) {
        timeoutMs = timeoutMs < 0 ? timeout : std::min(timeoutMs, timeout);
    }
}

void GLibContextSource::dispatch(std::span<const pollfd> fds) {
    if (prepared_) {
        checkAndDispatch(fds.size() == polled_.size() ? fds.data() : nullptr);
    }
}

void GLibContextSource::checkAndDispatch(const pollfd* results) {
    for (std::size_t i = 0; i < polled_.size(); ++i) {
        polled_[i].revents = results ? static_cast<gushort>(results[i].revents) : 0;
    }
    prepared_ = false;
    if (g_main_context_check(context_, priority_, polled_.data(),
                             static_cast<gint>(polled_.size()))) {
        g_main_context_dispatch(context_);
    }
}

} // namespace platform::desktop
