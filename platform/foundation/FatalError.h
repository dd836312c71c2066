#pragma once

#include <functional>
#include <string_view>

namespace platform::foundation {

// What happens on a fatal error. The default prints the message and a newline on standard error
// and ends the process with status 1. Tests install a handler that records the message and
// returns; code that calls fatalError must therefore stop its work right after the call.
using FatalErrorHandler = std::function<void(std::string_view message)>;

void fatalError(std::string_view message);

// Installs `handler` (an empty one restores the default) and returns the previous one.
FatalErrorHandler setFatalErrorHandler(FatalErrorHandler handler);

// Installs a handler for the lifetime of the object, then restores the previous one.
class ScopedFatalErrorHandler {
public:
    explicit ScopedFatalErrorHandler(FatalErrorHandler handler);
    ~ScopedFatalErrorHandler();
    ScopedFatalErrorHandler(const ScopedFatalErrorHandler&) = delete;
    ScopedFatalErrorHandler& operator=(const ScopedFatalErrorHandler&) = delete;

private:
    FatalErrorHandler previous_;
};

} // namespace platform::foundation
