#pragma once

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

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};

} // namespace quenta
