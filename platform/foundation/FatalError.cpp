/*
 * Reports a fatal error through a replaceable process-wide handler, or prints it and ends the
 * process when none is installed. The mutex guards only the handler variable and is not held while
 * a handler runs.
 */
#include "platform/foundation/FatalError.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::foundation {

namespace {

std::mutex handlerMutex;
FatalErrorHandler installedHandler;

[[noreturn]] void printAndExit(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    // _Exit does not flush stdio buffers, so pending output would be lost without these calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // Other threads may still run; static destructors must not race them.
    std::_Exit(1);
}

} // namespace

void fatalError(std::string_view message) {
    FatalErrorHandler handler;
    {
        // The handler is copied under the lock and called after it, so it may itself install
        // another handler or call fatalError without a deadlock.
        std::lock_guard lock(handlerMutex);
        handler = installedHandler;
    }
    if (!handler) {
        printAndExit(message);
    }
    handler(message);
}

FatalErrorHandler setFatalErrorHandler(FatalErrorHandler handler) {
    std::lock_guard lock(handlerMutex);
    auto previous = std::move(installedHandler);
    installedHandler = std::move(handler);
    return previous;
}

ScopedFatalErrorHandler::ScopedFatalErrorHandler(FatalErrorHandler handler)
    : previous_(setFatalErrorHandler(std::move(handler))) {}

// Nested scopes must end in reverse order, or an older handler would be put back too early.
ScopedFatalErrorHandler::~ScopedFatalErrorHandler() {
    setFatalErrorHandler(std::move(previous_));
}

} // namespace platform::foundation
