#include "platform/appkit/CriticalAlert.h"

#include "platform/appkit/Task.h"
#include "platform/foundation/ObjCException.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace platform::appkit {

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

} // namespace

void CriticalAlert::runModal() const {
    std::cerr << messageText_ << std::endl;
    if (shouldShowDialog()) {
        showDialog();
    }
}

bool CriticalAlert::shouldShowDialog() const {
    return (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) && isatty(STDERR_FILENO) == 0;
}

void CriticalAlert::showDialog() const {
    try {
        Task::run("zenity", {"--error", "--no-markup", "--text=" + messageText_});
        return;
    } catch (const ObjCException&) {
        // no zenity: try the plain X dialog below
    }
    try {
        // From standard input, so that a message starting with "-" is not taken for an option.
        Task::run("xmessage", {"-center", "-buttons", "OK", "-file", "-"}, Task::Output::Capture,
                  messageText_ + "\n");
    } catch (const ObjCException&) {
        // no dialog program: standard error already has the message
    }
}

} // namespace platform::appkit
