// Native half of quenta.bench.QuentaBench: the baselines the bridge's calls are measured against.
#include "platform/cf/AutoreleasePool.h"
#include "src/native/quenta/Frame.h"
#include "src/native/quenta/QuentaThreadUtilities.h"

#include <condition_variable>
#include <jni.h>
#include <mutex>
#include <thread>

namespace {

// Two threads and one condition variable per direction: the least any thread hand-off costs.
class HandOff {
public:
    HandOff() : worker_([this] { serve(); }) { worker_.detach(); }

    void roundTrip() {
        std::unique_lock lock(mutex_);
        requested_ = true;
        toWorker_.notify_one();
        toCaller_.wait(lock, [this] { return answered_; });
        answered_ = false;
    }

private:
    void serve() {
        std::unique_lock lock(mutex_);
        while (true) {
            toWorker_.wait(lock, [this] { return requested_; });
            requested_ = false;
            answered_ = true;
            toCaller_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable toWorker_;
    std::condition_variable toCaller_;
    bool requested_ = false;
    bool answered_ = false;
    std::thread worker_;
};

HandOff& handOff() {
    static auto* instance = new HandOff; // never destroyed: its thread runs until the process ends
    return *instance;
}

} // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_quenta_bench_QuentaBench_emptyCall(JNIEnv*, jobject, jlong handle) {
    return handle;
}

// The parts of the frame on their own, to show where a bridge call's time goes.
JNIEXPORT jlong JNICALL Java_quenta_bench_QuentaBench_frameOnly(JNIEnv* env, jobject,
                                                                jlong handle) {
    return quenta::withFrame(env, jlong{0}, [&] { return handle; });
}

JNIEXPORT jlong JNICALL Java_quenta_bench_QuentaBench_autoreleaseScopeOnly(JNIEnv*, jobject,
                                                                           jlong handle) {
    platform::cf::AutoreleasePool scope;
    return handle;
}

JNIEXPORT jlong JNICALL Java_quenta_bench_QuentaBench_exceptionGuardOnly(JNIEnv* env, jobject,
                                                                         jlong handle) {
    try {
        return handle;
    } catch (...) {
        quenta::raiseUnexpectedInJava(env);
        return 0;
    }
}

JNIEXPORT void JNICALL Java_quenta_bench_QuentaBench_mainThreadRoundTrip(JNIEnv* env, jobject) {
    quenta::withFrame(
        env, [] { quenta::QuentaThreadUtilities::performOnMainThreadWaiting(true, [] {}); });
}

JNIEXPORT void JNICALL Java_quenta_bench_QuentaBench_conditionVariableHandOff(JNIEnv*, jobject) {
    handOff().roundTrip();
}

} // extern "C"
