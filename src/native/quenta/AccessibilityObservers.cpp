// Accessibility observers and distributed notifications, delivered to the first registered
// Quenta object on the main thread.
#include "platform/cf/AutoreleasePool.h"
#include "platform/cf/String.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/objects/AXObserver.h"
#include "platform/desktop/objects/AXUIElement.h"
#include "src/native/quenta/AccessibilityArguments.h"
#include "src/native/quenta/ArrayElements.h"
#include "src/native/quenta/BridgeDesktop.h"
#include "src/native/quenta/CallbackEnvironment.h"
#include "src/native/quenta/ClassInfo.h"
#include "src/native/quenta/DesktopText.h"
#include "src/native/quenta/Frame.h"
#include "src/native/quenta/Handles.h"
#include "src/native/quenta/QuentaThreadUtilities.h"
#include "src/native/quenta/ThrowFunctions.h"

#include <atomic>
#include <functional>
#include <memory>
#include <quenta_Quenta.h>

using platform::desktop::AXError;
using platform::desktop::AXObserver;
using platform::desktop::AXUIElement;
using platform::desktop::Desktop;
using platform::desktop::ElementRef;
using quenta::ArrayElements;
using quenta::ArrayUse;
using quenta::axStatus;
using quenta::CallbackEnvironment;
using quenta::elementOf;
using quenta::fromHandle;
using quenta::nameOf;
using quenta::QuentaThreadUtilities;
using quenta::toHandle;
using quenta::withFrame;

namespace {

// Answers a wrong element or notification name; a wrong observer handle gets
// InvalidUIElementObserver instead, so that Java can tell the two apart.
constexpr jint illegalArgument = static_cast<jint>(AXError::IllegalArgument);

// Observer methods record a status on the main thread; without one it is 0.
template <typename Body>
jint onMainThread(jint& status, Body&& body) {
    // The status variable belongs to the caller and is written from the main thread, which is
    // sound only because this call waits for the body to finish.
    QuentaThreadUtilities::performOnMainThreadWaiting(true, [&] { status = body(); });
    return status;
}

// Gives null for a zero handle or an object of another kind. The shared pointer keeps the observer
// usable for the rest of the call.
std::shared_ptr<platform::desktop::Observer> observerOf(jlong handle) {
    platform::cf::Object* object = fromHandle(handle);
    if (!object || object->typeID() != AXObserver::getTypeID()) {
        return nullptr;
    }
    return static_cast<AXObserver*>(object)->observer();
}

// Calls the registered target on the main thread with a fresh local reference to it, so that an
// unload on another thread cannot free it under the call; without a target nothing reaches Java.
template <typename Call>
void deliverToTarget(Call&& call) {
    JavaVM* vm = quenta::callbackVM();
    if (!vm) {
        return;
    }
    CallbackEnvironment scope(vm);
    scope.deliver([&](JNIEnv* env) {
        // Looked up anew for each delivery, so a change of the registered target takes effect with
        // the next notification.
        quenta::CallbackTarget target = quenta::callbackTarget(env);
        if (!target.receiver) {
            return;
        }
        // Also on a failure: a thread that stays attached would keep the reference for good.
        std::unique_ptr<_jobject, std::function<void(jobject)>> receiver(
            target.receiver, [env](jobject reference) { env->DeleteLocalRef(reference); });
        // Declared after the receiver and so destroyed before it: objects autoreleased during the
        // call last until Java returns, and are let go while the receiver's reference still
        // exists.
        platform::cf::AutoreleasePool pool;
        call(env, target);
    });
}

// Runs on the main thread for every notification an observer registered for.
void deliverToJava(jlong observer, const ElementRef& element, const std::string& notification,
                   std::int64_t refcon) {
    deliverToTarget([&](JNIEnv* env, const quenta::CallbackTarget& target) {
        // Autoreleased, so the callback gets handles it does not own. Java must retain the element
        // or the name if it wants to use them after the callback returns.
        auto* elementObject = platform::cf::autoreleased(AXUIElement::create(element));
        auto* name = platform::cf::autoreleased(platform::cf::String::createWithUtf8(notification));
        env->CallVoidMethod(target.receiver, target.calledAXObserverCallback, observer,
                            toHandle(elementObject), toHandle(name), static_cast<jlong>(refcon));
    });
}

// Takes no state from the registration: the name is all that is passed on, and the receiver is
// found at delivery time.
void deliverDistributedToJava(const std::optional<std::string>& name) {
    deliverToTarget([&](JNIEnv* env, const quenta::CallbackTarget& target) {
        jstring javaName = quenta::javaStringFromUtf8(env, name);
        env->CallVoidMethod(target.receiver, target.observedNSDistributedNotification, javaName);
        // Freed explicitly because this does not run as a native method called from Java, whose
        // return would clean up local references; a null string has nothing to free.
        if (javaName) {
            env->DeleteLocalRef(javaName);
        }
    });
}

} // namespace

// Order matters here: the class information is cached first, then the array is checked, and only
// then is an observer created. An early return therefore leaves no observer behind.
JNIEXPORT jint JNICALL Java_quenta_Quenta__1AXObserverCreateAndAddRunLoopSource(
    JNIEnv* env, jobject self, jint pid, jlongArray observer) {
    jint status = 0;
    return withFrame(env, status, [&]() -> jint {
        if (!cacheQuentaClassInfo(env, self)) {
            return 0; // the lookup error is pending; no callback could reach Java
        }
        if (!observer || env->GetArrayLength(observer) != 1) {
            throwIllegalArgumentException(env, "Argument 3 must be a 1-element array");
            return illegalArgument;
        }
        // Opened on the calling thread, to which env belongs; the body on the main thread only
        // uses the pointer.
        ArrayElements<jlong> slot(env, observer, ArrayUse::Out);
        return onMainThread(status, [&]() -> jint {
            // The handle is known only once the object exists; the callback reads it then.
            auto handle = std::make_shared<std::atomic<jlong>>(0);
            // The callback holds the shared cell by value, so the cell lives as long as the
            // callback does and not just until this function returns.
            auto created = quenta::bridgeDesktop().createObserver(
                pid, [handle](const ElementRef& element, const std::string& notification,
                              std::int64_t refcon) {
                    deliverToJava(handle->load(), element, notification, refcon);
                });
            if (created.ok() && slot.firstOrNull()) {
                AXObserver* object = AXObserver::create(created.value);
                // The same handle goes into the cell and to Java, which lets Java match a
                // callback's observer argument with the observer it created. Notifications are
                // added through that handle, so the cell is filled before the first one can be
                // registered.
                handle->store(toHandle(object));
                *slot.firstOrNull() = toHandle(object);
            }
            return axStatus(created.error);
        });
    });
}

// The refcon is not interpreted: it is stored with the registration and comes back as the last
// argument of the Java callback. Element and name are checked before the observer, so if all are
// wrong the answer is kAXErrorIllegalArgument.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXObserverAddNotification(JNIEnv* env, jobject,
                                                                    jlong observer, jlong element,
                                                                    jlong notification,
                                                                    jlong refcon) {
    jint status = 0;
    return withFrame(env, status, [&] {
        return onMainThread(status, [&]() -> jint {
            auto target = elementOf(element);
            auto name = nameOf(notification);
            if (!target || !name) {
                return illegalArgument;
            }
            auto registered = observerOf(observer);
            if (!registered) {
                return axStatus(AXError::InvalidUIElementObserver);
            }
            return axStatus(
                quenta::bridgeDesktop().addNotification(registered, *target, *name, refcon));
        });
    });
}

// A registration is named by observer, element and notification; the refcon plays no part in
// finding it. The checks run in the same order as when adding, so equal mistakes give equal codes.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXObserverRemoveNotification(JNIEnv* env, jobject,
                                                                       jlong observer,
                                                                       jlong element,
                                                                       jlong notification) {
    jint status = 0;
    return withFrame(env, status, [&] {
        return onMainThread(status, [&]() -> jint {
            auto target = elementOf(element);
            auto name = nameOf(notification);
            if (!target || !name) {
                return illegalArgument;
            }
            auto registered = observerOf(observer);
            if (!registered) {
                return axStatus(AXError::InvalidUIElementObserver);
            }
            return axStatus(quenta::bridgeDesktop().removeNotification(registered, *target, *name));
        });
    });
}

// The id that observerOf requires of a handle.
JNIEXPORT jlong JNICALL Java_quenta_Quenta_AXObserverGetTypeID(JNIEnv*, jobject) {
    return static_cast<jlong>(AXObserver::getTypeID());
}

// The object calling this serves only to cache the class information; notifications go to the
// registered target, which may be another Quenta object.
JNIEXPORT void JNICALL Java_quenta_Quenta__1registerObserverOnNSDistributedNotificationCenter(
    JNIEnv* env, jobject self, jstring name) {
    withFrame(env, [&] {
        // Converted before the hop, since env and the Java string reference are valid only on the
        // calling thread.
        auto wanted = quenta::utf8FromJava(env, name);
        if (!cacheQuentaClassInfo(env, self)) {
            return; // the lookup error is pending; no callback could reach Java
        }
        // Waits, so the observer is in place when the Java method returns and the captured name
        // stays alive meanwhile.
        QuentaThreadUtilities::performOnMainThreadWaiting(true, [&] {
            quenta::bridgeDesktop().addDistributedObserver(wanted, deliverDistributedToJava);
        });
    });
}
