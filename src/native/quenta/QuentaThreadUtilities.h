#pragma once

#include "platform/desktop/MainRunLoop.h"

#include <functional>

namespace quenta {

// Runs work on the desktop's main thread (the main run loop) for native methods called on any
// Java thread. Work is queued in four modes (default, modal panel, event tracking and the VM's
// own "AWTRunLoopMode"), so it also runs while a modal panel, a drag or the VM's toolkit spins
// the loop. The main thread must never wait for a Java thread that is inside such a call.
class QuentaThreadUtilities {
public:
    using Block = std::function<void()>;

    QuentaThreadUtilities() = delete;

    // The run-loop modes of main-thread work, in the order they are named above.
    static const platform::desktop::RunLoopModes& javaRunLoopModes();
    static bool isMainThread();

    // With wait, runs the block on the main thread and returns when it has run; on the main
    // thread itself it runs at once. An exception of the block reaches the caller. Without wait,
    // a copy of the block is queued and the call returns at once, also on the main thread.
    static void performOnMainThreadWaiting(bool wait, const Block& block);

    // Sends the selector to the target with the argument on the main thread: at once when the
    // caller is the main thread and waits, otherwise queued, waiting for it when asked to.
    template <typename Target, typename Argument>
    static void performOnMainThread(void (Target::*selector)(Argument), Target* target,
                                    Argument argument, bool waitUntilDone) {
        Block message = [=] { (target->*selector)(argument); };
        if (waitUntilDone && isMainThread()) {
            message();
        } else {
            queue(message, waitUntilDone);
        }
    }

    static void invokeBlock(const Block& block) { block(); }
    // Runs a heap copy of a block and frees it.
    static void invokeBlockCopy(Block* copy);

private:
    static void queue(const Block& block, bool wait);
};

} // namespace quenta
