/*
 * Finds the JNI environment of the current thread, attaching the thread if the VM does not know
 * it, and on destruction undoes only an attachment made here.
 */
#include "src/native/quenta/CallbackEnvironment.h"

#include <cstdio>

namespace quenta {

CallbackEnvironment::CallbackEnvironment(JavaVM* vm) : vm_(vm) {
    const jint status = vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK) {
            attachedHere_ = true;
        } else {
            env_ = nullptr;
            std::fprintf(stderr, "quenta: Error attaching thread\n");
        }
    } else if (status != JNI_OK) {
        env_ = nullptr;
    }
}

CallbackEnvironment::~CallbackEnvironment() {
    // Threads the VM already knew stay attached, since other code on them may still use their
    // environment.
    if (attachedHere_) {
        vm_->DetachCurrentThread();
    }
}

void CallbackEnvironment::reportJavaException() const {
    if (env_ && env_->ExceptionCheck()) {
        env_->ExceptionDescribe();
        env_->ExceptionClear();
    }
}

} // namespace quenta
