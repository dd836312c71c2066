#pragma once

#include "platform/foundation/ObjCException.h"
#include "src/native/quenta/JavaBridge.h"

#include <jni.h>

namespace quenta {

// The JNI environment for a call into Java from a platform thread (the main thread). A thread
// the VM does not know is attached for the length of the scope and detached afterwards; when
// attaching fails, "Error attaching thread" is logged and there is no environment.
class CallbackEnvironment {
public:
    explicit CallbackEnvironment(JavaVM* vm);
    ~CallbackEnvironment();
    CallbackEnvironment(const CallbackEnvironment&) = delete;
    CallbackEnvironment& operator=(const CallbackEnvironment&) = delete;

    JNIEnv* env() const { return env_; }
    // Prints and clears what the Java handler threw: it must not reach the platform.
    void reportJavaException() const;

    // Runs a callback's work with this environment. Nothing it raises may unwind into the
    // platform's thread (that would end the process): a failure, such as a full Java heap while
    // an argument is converted, is reported like an exception of the handler.
    template <typename Work>
    void deliver(Work&& work) const {
        if (!env_) {
            return;
        }
        try {
            work(env_);
        } catch (const platform::ObjCException& exception) {
            raiseInJava(env_, exception);
        } catch (...) {
            raiseUnexpectedInJava(env_);
        }
        reportJavaException();
    }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};

} // namespace quenta
