/*
 * Hands blocks of work to the main run loop and, when asked, blocks the caller until they have
 * run. A caller that waits while already on the main thread runs its block directly; everything
 * else goes through queue. There, unwatched work travels as a heap copy that frees itself, while
 * watched work reports back through a shared Completion.
 */
#include "src/native/quenta/QuentaThreadUtilities.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>

namespace quenta {
namespace {

using platform::desktop::MainRunLoop;

// Shared by the waiting caller and the main thread, so neither outlives the other's use of it.
struct Completion {
    // 0 until the block has ended, by return or by exception, then 1.
    std::atomic<int> done{0};
    // Written before done is set and read after it is seen, so it needs no lock.
    std::exception_ptr failure;
};

// Work that nobody waits for has nobody to hand a failure to; it is reported and dropped.
void runUnwatched(QuentaThreadUtilities::Block* copy) {
    try {
        QuentaThreadUtilities::invokeBlockCopy(copy);
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "QuentaThreadUtilities: main-thread work failed: %s\n",
                     exception.what());
    } catch (...) {
        std::fprintf(stderr, "QuentaThreadUtilities: main-thread work failed\n");
    }
}

} // namespace

const platform::desktop::RunLoopModes& QuentaThreadUtilities::javaRunLoopModes() {
    // Built on first use and never deleted, so the reference stays valid even while the process
    // exits.
    static const auto* modes =
        new platform::desktop::RunLoopModes(platform::desktop::makeRunLoopModes(
            {std::string(platform::desktop::DefaultRunLoopMode),
             std::string(platform::desktop::ModalPanelRunLoopMode),
             std::string(platform::desktop::EventTrackingRunLoopMode), "AWTRunLoopMode"}));
    return *modes;
}

bool QuentaThreadUtilities::isMainThread() {
    return MainRunLoop::main().isCurrentThread();
}

void QuentaThreadUtilities::performOnMainThreadWaiting(bool wait, const Block& block) {
    // Queuing here would block the very thread that has to run the block.
    if (wait && isMainThread()) {
        block();
    } else {
        queue(block, wait);
    }
}

void QuentaThreadUtilities::invokeBlockCopy(Block* copy) {
    std::unique_ptr<Block> owned(copy);
    (*owned)();
}

void QuentaThreadUtilities::queue(const Block& block, bool wait) {
    if (!wait) {
        // The caller's block may be gone once this returns, so the loop gets its own copy, freed
        // by invokeBlockCopy even when the block throws.
        auto* copy = new Block(block);
        MainRunLoop::main().perform([copy] { runUnwatched(copy); }, javaRunLoopModes());
        return;
    }
    auto completion = std::make_shared<Completion>();
    MainRunLoop::main().perform(
        [&block, completion] {
            try {
                invokeBlock(block);
            } catch (...) {
                completion->failure = std::current_exception();
            }
            completion->done.store(1, std::memory_order_release);
            completion->done.notify_one();
        },
        javaRunLoopModes());
    completion->done.wait(0, std::memory_order_acquire);
    if (completion->failure) {
        std::rethrow_exception(completion->failure);
    }
}

} // namespace quenta
