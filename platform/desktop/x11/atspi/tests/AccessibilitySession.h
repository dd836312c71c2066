#pragma once

#include "../../tests/XvfbServer.h"

#include <memory>
#include <string>

namespace platform::desktop::testing {

// A desktop session of the tests' own: an Xvfb, a private session bus and the accessibility bus
// launched on it, all stopped again by the destructor. The constructor points this process's
// DISPLAY, DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR at them, so that libatspi and the
// applications the test starts (with environment()) find this session and no other.
class AccessibilitySession {
public:
    AccessibilitySession();
    ~AccessibilitySession();
    AccessibilitySession(const AccessibilitySession&) = delete;
    AccessibilitySession& operator=(const AccessibilitySession&) = delete;

    const XvfbServer& server() const { return server_; }
    Environment environment() const;

private:
    std::string runtimeDir_;
    XvfbServer server_;
    std::unique_ptr<ChildProcess> sessionBus_;
    std::unique_ptr<ChildProcess> launcher_;
    std::string busAddress_;
};

} // namespace platform::desktop::testing
