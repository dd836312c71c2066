#include "src/native/quenta/JavaException.h"

namespace quenta {
namespace {

// Deletes the global reference on whichever thread lets go of it last, attaching it for the
// moment when it does not belong to the VM.
struct GlobalRefDeleter {
    JavaVM* vm;

    void operator()(jobject reference) const {
        JNIEnv* env = nullptr;
        const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        if (status == JNI_OK) {
            env->DeleteGlobalRef(reference);
        } else if (status == JNI_EDETACHED &&
                   vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) ==
                       JNI_OK) {
            env->DeleteGlobalRef(reference);
            vm->DetachCurrentThread();
        }
    }
};

} // namespace

JavaException::JavaException(std::shared_ptr<_jobject> throwable)
    : ObjCException("JavaException", "A Java exception was raised inside a native call"),
      throwable_(std::move(throwable)) {}

JavaException JavaException::takePending(JNIEnv* env) {
    jthrowable local = env->ExceptionOccurred();
    env->ExceptionClear();
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    return JavaException(std::shared_ptr<_jobject>(global, GlobalRefDeleter{vm}));
}

void raiseIfJavaExceptionPending(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        throw JavaException::takePending(env);
    }
}

} // namespace quenta
