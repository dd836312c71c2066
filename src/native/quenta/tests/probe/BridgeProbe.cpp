// Native half of quenta.testing.BridgeProbe: reaches the parts of the bridge that no method of
// Quenta exposes on its own (throw functions, the frame, the main thread, callbacks, unload).
#include "platform/cf/AXValue.h"
#include "platform/cf/Utf.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/objects/CGImage.h"
#include "src/native/quenta/BridgeDesktop.h"
#include "src/native/quenta/CallbackEnvironment.h"
#include "src/native/quenta/ClassInfo.h"
#include "src/native/quenta/Frame.h"
#include "src/native/quenta/Handles.h"
#include "src/native/quenta/JavaException.h"
#include "src/native/quenta/QuentaThreadUtilities.h"
#include "src/native/quenta/ThrowFunctions.h"

#include <jni.h>
#include <memory>
#include <stdexcept>
#include <string>

using quenta::QuentaThreadUtilities;
using quenta::withFrame;

namespace {

// Standard UTF-8, as platform text is (the VM's own UTF-8 form splits characters outside the BMP).
std::string utf8(JNIEnv* env, jstring text) {
    // The length counts UTF-16 units, so a character outside the BMP takes two places: one such
    // character after "a" gives 3. The text must not be null. GetStringRegion copies into our own
    // buffer, which leaves nothing to release.
    std::u16string characters(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(characters.size()),
                         reinterpret_cast<jchar*>(characters.data()));
    return platform::cf::toUtf8(characters);
}

JavaVM* vmOf(JNIEnv* env) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return vm;
}

// Runs Java code on the main thread through a callback environment; what it throws comes back
// to the caller as the same throwable.
template <typename CallJava>
void callJavaOnMainThread(JNIEnv* env, CallJava&& callJava) {
    // A JNIEnv belongs to one thread, so only the VM is carried over, and the block gets an
    // environment of its own from it.
    JavaVM* vm = vmOf(env);
    withFrame(env, [&] {
        QuentaThreadUtilities::performOnMainThreadWaiting(true, [&] {
            quenta::CallbackEnvironment callback(vm);
            // Without an environment Java cannot be called, so the block throws instead of ending
            // as if callJava had run.
            if (!callback.env()) {
                throw std::runtime_error("main thread could not attach to the VM");
            }
            callJava(callback.env());
            // A Java exception only stays pending on the environment it was thrown in and does not
            // unwind C++ code. It is therefore turned into a C++ exception here, while the
            // callback environment still exists, and the waited call passes that on to the frame
            // on the calling thread.
            quenta::raiseIfJavaExceptionPending(callback.env());
        });
    });
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_quenta_testing_BridgeProbe_throwIllegalArgument(JNIEnv* env, jclass,
                                                                            jstring message) {
    // The message is an argument and not the format, so one such as "100%d" arrives unchanged. The
    // temporary string lives until the whole call is over, which keeps c_str() valid.
    return throwIllegalArgumentException(env, "%s", utf8(env, message).c_str());
}

JNIEXPORT jint JNICALL Java_quenta_testing_BridgeProbe_throwRuntime(JNIEnv* env, jclass,
                                                                    jstring message) {
    return throwRuntimeException(env, "%s", utf8(env, message).c_str());
}

JNIEXPORT jint JNICALL Java_quenta_testing_BridgeProbe_throwUnsupportedOperation(JNIEnv* env,
                                                                                 jclass,
                                                                                 jstring message) {
    return throwUnsupportedOperationException(env, "%s", utf8(env, message).c_str());
}

JNIEXPORT jint JNICALL Java_quenta_testing_BridgeProbe_throwCGError(JNIEnv* env, jclass,
                                                                    jint code) {
    return throwCGErrorException(env, code);
}

JNIEXPORT jlong JNICALL Java_quenta_testing_BridgeProbe_raisePlatformException(JNIEnv* env, jclass,
                                                                               jstring reason) {
    const std::string text = utf8(env, reason);
    // The block always throws, so -7 is the only result withFrame is given. The return type is
    // spelled out because a lambda that only throws would be deduced as void.
    return withFrame(env, jlong{-7},
                     [&]() -> jlong { throw platform::ObjCException("NSGenericException", text); });
}

JNIEXPORT void JNICALL Java_quenta_testing_BridgeProbe_rethrowInFrame(JNIEnv* env, jclass,
                                                                      jthrowable throwable) {
    withFrame(env, [&] {
        // Throw merely marks the exception as pending and returns; the next call is what leaves
        // the block with it.
        env->Throw(throwable);
        quenta::raiseIfJavaExceptionPending(env);
    });
}

JNIEXPORT void JNICALL Java_quenta_testing_BridgeProbe_failWithForeignException(JNIEnv* env,
                                                                                jclass) {
    // A plain standard exception, neither a platform exception nor a pending Java one, to show how
    // the frame treats errors of unrelated types.
    withFrame(env, [] { throw std::out_of_range("index 3 of 2"); });
}

JNIEXPORT void JNICALL Java_quenta_testing_BridgeProbe_runOnMainThread(JNIEnv* env, jclass,
                                                                       jobject runnable) {
    jclass runnableClass = env->GetObjectClass(runnable);
    // A method ID may be used on any thread while its class stays loaded, so it can be looked up
    // here and the local class reference dropped.
    jmethodID run = env->GetMethodID(runnableClass, "run", "()V");
    env->DeleteLocalRef(runnableClass);
    // The local reference in runnable is valid only on this thread, so the main thread is given a
    // global one.
    jobject target = env->NewGlobalRef(runnable);
    callJavaOnMainThread(env, [&](JNIEnv* mainEnv) { mainEnv->CallVoidMethod(target, run); });
    // The call above waits, so the main thread no longer uses target. Deleting a reference is
    // allowed even while an exception thrown by run is pending.
    env->DeleteGlobalRef(target);
}

JNIEXPORT jboolean JNICALL Java_quenta_testing_BridgeProbe_isMainThread(JNIEnv*, jclass) {
    return QuentaThreadUtilities::isMainThread() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_quenta_testing_BridgeProbe_createAXErrorValue(JNIEnv*, jclass,
                                                                           jint code) {
    // The code is passed on without a check that it is a known error.
    return quenta::toHandle(platform::cf::AXValue::create(platform::cf::AXError{code}));
}

// An image that claims a size but carries no pixels: only a method that checks the size before
// copying survives reading it.
JNIEXPORT jlong JNICALL Java_quenta_testing_BridgeProbe_createImageWithoutPixels(
    JNIEnv*, jclass, jint width, jint height, jlong bytesPerRow) {
    // The claimed size comes from the arguments alone: width 4, height 2 and bytesPerRow 16
    // describe 32 bytes although none are stored. The cast is to an unsigned type, so a
    // bytesPerRow of -1 becomes the largest size.
    platform::desktop::Image image{
        .width = width, .height = height, .bytesPerRow = static_cast<std::size_t>(bytesPerRow)};
    return quenta::toHandle(platform::desktop::CGImage::create(
        std::make_shared<const platform::desktop::Image>(std::move(image))));
}

JNIEXPORT jboolean JNICALL Java_quenta_testing_BridgeProbe_registerCallbackTarget(JNIEnv* env,
                                                                                  jclass,
                                                                                  jobject quenta) {
    // Has to come before deliverObserverCallback, which takes the VM, the receiver and the method
    // ID from QuentaCls.
    return cacheQuentaClassInfo(env, quenta) ? JNI_TRUE : JNI_FALSE;
}

// Calls the registered target's observer callback from the main thread, as a platform
// notification would; what the handler throws is reported there and never reaches the caller.
JNIEXPORT void JNICALL Java_quenta_testing_BridgeProbe_deliverObserverCallback(
    JNIEnv* env, jclass, jlong observer, jlong element, jlong notification, jlong refcon) {
    withFrame(env, [&] {
        QuentaThreadUtilities::performOnMainThreadWaiting(true, [&] {
            // The VM comes from the registered target and not from the caller's env, since a real
            // platform callback has no JNIEnv at hand.
            quenta::CallbackEnvironment callback(QuentaCls.vm);
            // When no environment can be had the callback is dropped silently, unlike in
            // callJavaOnMainThread, which throws.
            if (callback.env()) {
                // The arguments pass through C varargs without conversion, so all four must be
                // jlong, exactly as the Java method declares them.
                callback.env()->CallVoidMethod(QuentaCls.receiver,
                                               QuentaCls.calledAXObserverCallback, observer,
                                               element, notification, refcon);
                callback.reportJavaException();
            }
        });
    });
}

JNIEXPORT void JNICALL Java_quenta_testing_BridgeProbe_unload(JNIEnv* env, jclass) {
    // Calls the unload hook directly while the VM keeps the library loaded, so the two cache
    // queries below can still be asked what remains afterwards.
    JNI_OnUnload(vmOf(env), nullptr);
}

JNIEXPORT jboolean JNICALL Java_quenta_testing_BridgeProbe_isPointRecordCached(JNIEnv*, jclass) {
    return isCached(CGPointCls) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_quenta_testing_BridgeProbe_isCallbackTargetCached(JNIEnv*, jclass) {
    return isCached(QuentaCls) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_quenta_testing_BridgeProbe_postDistributedNotification(JNIEnv* env,
                                                                                   jclass,
                                                                                   jstring name) {
    // GetStringUTFChars needs a real string, so a null name is handed on as a null pointer, with
    // nothing to release.
    if (!name) {
        quentaDesktopPostDistributedNotification(nullptr);
        return;
    }
    // This yields the VM's modified UTF-8, unlike utf8() above. A null result means the VM ran out
    // of memory and has an exception pending, so nothing is posted and the Java caller sees that
    // exception.
    const char* text = env->GetStringUTFChars(name, nullptr);
    if (text) {
        quentaDesktopPostDistributedNotification(text);
        // The characters are given back at once, so text is valid only during the post.
        env->ReleaseStringUTFChars(name, text);
    }
}

} // extern "C"
