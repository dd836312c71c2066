#pragma once

#include "platform/desktop/ElementRef.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform::desktop {

// An accessibility observer of one process. Its owner keeps it alive; once the last owner lets go,
// the desktop forgets its registrations and delivers nothing more to it.
class Observer {
public:
    // Runs on the main run-loop thread in its default mode, with the element that changed, the
    // notification name and the refcon given at registration.
    using Callback = std::function<void(const ElementRef& element, const std::string& notification,
                                        std::int64_t refcon)>;

    Observer(int pid, Callback callback) : pid_(pid), callback_(std::move(callback)) {}

    int pid() const { return pid_; }
    void deliver(const ElementRef& element, const std::string& notification,
                 std::int64_t refcon) const {
        callback_(element, notification, refcon);
    }

private:
    int pid_;
    Callback callback_;
};

} // namespace platform::desktop
