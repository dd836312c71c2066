// Events and input state: synthetic keyboard and mouse events, their fields and flags, posting,
// event sources, keyboard-layout translation and the input settings.
#include "platform/cf/Cast.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/objects/CGEvent.h"
#include "src/native/quenta/ArrayElements.h"
#include "src/native/quenta/BridgeDesktop.h"
#include "src/native/quenta/ClassInfo.h"
#include "src/native/quenta/Frame.h"
#include "src/native/quenta/Handles.h"
#include "src/native/quenta/JavaBridge.h"
#include "src/native/quenta/QuentaThreadUtilities.h"
#include "src/native/quenta/ValueConversions.h"

#include <quenta_Quenta.h>

using platform::desktop::CGEvent;
using platform::desktop::CGEventSource;
using platform::desktop::Desktop;
using platform::desktop::Event;
using platform::desktop::EventSource;
using quenta::ArrayElements;
using quenta::ArrayUse;
using quenta::fromHandle;
using quenta::QuentaThreadUtilities;
using quenta::toHandle;
using quenta::withFrame;

namespace {

// Carries a value back from the main thread, so body must return something that can be
// default-built and assigned. Posting an event returns nothing, which is why the two post
// functions call performOnMainThreadWaiting directly.
template <typename Body>
auto onMainThread(Body&& body) {
    decltype(body()) result{};
    QuentaThreadUtilities::performOnMainThreadWaiting(true, [&] { result = body(); });
    return result;
}

// Returns a mutable reference into the object behind the handle, so the setters below change that
// very event and later calls with the same handle see the change. Unlike source(), it gives 0 no
// meaning of its own.
Event& event(jlong handle, const char* function) {
    return platform::cf::cast<CGEvent>(fromHandle(handle), function).event();
}

// 0 is "no source".
const EventSource* source(jlong handle, const char* function) {
    if (!handle) {
        return nullptr;
    }
    // The pointer is borrowed from the source object, so Java must keep its handle alive until the
    // call using it has returned.
    return &platform::cf::cast<CGEventSource>(fromHandle(handle), function).source();
}

// The platform's key codes and characters are 16 bits wide.
std::uint16_t low16(jint value) {
    // Higher bits are dropped without an error: 0x10041 becomes 0x0041, and -1 becomes 0xFFFF.
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

} // namespace

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CGEventSourceCreate(JNIEnv* env, jobject, jint stateID) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        auto created =
            onMainThread([&] { return quenta::bridgeDesktop().createEventSource(stateID); });
        // A source that the desktop declines to create comes back as 0. Elsewhere 0 means "no
        // source", so a caller that ignores the failure builds its events without one.
        return created ? toHandle(CGEventSource::create(*created)) : 0;
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CGEventCreateKeyboardEvent(JNIEnv* env, jobject,
                                                                      jlong sourceHandle,
                                                                      jint virtualKey,
                                                                      jboolean keyDown) {
    return withFrame(env, jlong{0}, [&] {
        // The source handle is resolved on the calling thread, before the switch, while both the
        // event and its wrapper object are made on the main thread. The new handle is a created
        // reference that Java has to release.
        const EventSource* from = source(sourceHandle, "CGEventCreateKeyboardEvent");
        return onMainThread([&] {
            return toHandle(CGEvent::create(quenta::bridgeDesktop().createKeyboardEvent(
                from, low16(virtualKey), keyDown == JNI_TRUE)));
        });
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CGEventCreateMouseEvent(JNIEnv* env, jobject,
                                                                   jlong sourceHandle,
                                                                   jint mouseType, jobject position,
                                                                   jint mouseButton) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        // The class information for points has to be loaded before the position can be read. If
        // that fails, no event is made and Java gets 0.
        if (!cacheCGPointClassInfo(env)) {
            return 0;
        }
        // A null position reads as the zero point, like every conversion from Java.
        platform::cf::CGPoint where = CGPointFromJavaCGPoint(env, position);
        // By now everything that needs env is done, so the lambda can run on the main thread with
        // native values alone.
        const EventSource* from = source(sourceHandle, "CGEventCreateMouseEvent");
        return onMainThread([&] {
            return toHandle(CGEvent::create(
                quenta::bridgeDesktop().createMouseEvent(from, mouseType, where, mouseButton)));
        });
    });
}

JNIEXPORT void JNICALL Java_quenta_Quenta_CGEventPost(JNIEnv* env, jobject, jint tap,
                                                      jlong handle) {
    withFrame(env, [&] {
        // Resolved before the switch of threads, so an unsuitable handle never reaches the main
        // thread. The lambda uses the event by reference, which holds because this call waits
        // until it has been posted. Posting does not release the handle; it still belongs to Java.
        const Event& posted = event(handle, "CGEventPost");
        QuentaThreadUtilities::performOnMainThreadWaiting(
            true, [&] { quenta::bridgeDesktop().postEvent(tap, posted); });
    });
}

JNIEXPORT void JNICALL Java_quenta_Quenta_CGEventPostToPid(JNIEnv* env, jobject, jint pid,
                                                           jlong handle) {
    withFrame(env, [&] {
        // Follows the same steps as CGEventPost, but the target is a process identifier instead of
        // a tap.
        const Event& posted = event(handle, "CGEventPostToPid");
        QuentaThreadUtilities::performOnMainThreadWaiting(
            true, [&] { quenta::bridgeDesktop().postEventToPid(pid, posted); });
    });
}

JNIEXPORT void JNICALL Java_quenta_Quenta_CGEventSetFlags(JNIEnv* env, jobject, jlong handle,
                                                          jlong flags) {
    // Java has only signed longs; the cast keeps all 64 bits, so a flag in the top bit survives
    // even though Java shows the value as negative.
    withFrame(
        env, [&] { event(handle, "CGEventSetFlags").setFlags(static_cast<std::uint64_t>(flags)); });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CGEventGetIntegerValueField(JNIEnv* env, jobject,
                                                                       jlong handle, jint field) {
    return withFrame(env, jlong{0}, [&] {
        // The field number is handed on as given, with no range check here. The event is read on
        // the calling thread, for it is the caller's own object and not desktop state.
        return static_cast<jlong>(event(handle, "CGEventGetIntegerValueField").integerField(field));
    });
}

JNIEXPORT void JNICALL Java_quenta_Quenta_CGEventSetIntegerValueField(JNIEnv* env, jobject,
                                                                      jlong handle, jint field,
                                                                      jlong value) {
    withFrame(env,
              [&] { event(handle, "CGEventSetIntegerValueField").setIntegerField(field, value); });
}

JNIEXPORT jdouble JNICALL Java_quenta_Quenta_CGEventGetDoubleValueField(JNIEnv* env, jobject,
                                                                        jlong handle, jint field) {
    return withFrame(env, jdouble{0}, [&] {
        return event(handle, "CGEventGetDoubleValueField").doubleField(field);
    });
}

JNIEXPORT void JNICALL Java_quenta_Quenta_CGEventSetDoubleValueField(JNIEnv* env, jobject,
                                                                     jlong handle, jint field,
                                                                     jdouble value) {
    withFrame(env,
              [&] { event(handle, "CGEventSetDoubleValueField").setDoubleField(field, value); });
}

JNIEXPORT jstring JNICALL Java_quenta_Quenta_StringCreateFromUCKeyTranslate(
    JNIEnv* env, jobject, jint virtualKeyCode, jint keyAction, jint modifierKeyState,
    jintArray deadKeyState) {
    return withFrame(env, jstring{}, [&]() -> jstring {
        std::optional<std::u16string> text;
        {
            // The state goes back to Java when this scope ends, so the next key can combine.
            ArrayElements<jint> state(env, deadKeyState, ArrayUse::Out);
            // The pointer may be null, so the translation has to cope without a stored state. The
            // cast only changes signedness: jint and uint32_t have the same size, and the language
            // lets one be accessed as the other.
            auto* statePointer = reinterpret_cast<std::uint32_t*>(state.firstOrNull());
            // The main thread writes the dead-key state through statePointer while this thread
            // waits, so the array elements must stay open until the call returns. That is why the
            // switch happens inside the scope.
            text = onMainThread([&]() -> std::optional<std::u16string> {
                auto translated = quenta::bridgeDesktop().translateKey(
                    low16(virtualKeyCode), keyAction & 0xFFFF,
                    static_cast<std::uint32_t>(modifierKeyState), statePointer);
                // A missing translation and a status other than 0 both end as a Java null. Success
                // with no characters, as a dead key on its own may give, still counts as a result
                // and becomes an empty string.
                if (!translated || translated->status != 0) {
                    return std::nullopt;
                }
                return translated->text;
            });
        }
        if (!text) {
            return nullptr;
        }
        // The platform string is only a carrier: it is autoreleased and goes away with the frame,
        // while Java keeps the jstring made from it.
        return quenta::javaStringFrom(
            env, *platform::cf::autoreleased(platform::cf::String::create(*text)));
    });
}

JNIEXPORT jdouble JNICALL Java_quenta_Quenta_NSEventDoubleClickInterval(JNIEnv* env, jobject) {
    return withFrame(env, jdouble{0}, [] {
        // The settings are read anew on each call and nothing is cached here, so a change made by
        // the user shows at the next call.
        return onMainThread(
            [] { return quenta::bridgeDesktop().inputSettings().doubleClickInterval; });
    });
}

JNIEXPORT jdouble JNICALL Java_quenta_Quenta_NSEventKeyRepeatDelay(JNIEnv* env, jobject) {
    return withFrame(env, jdouble{0}, [] {
        return onMainThread([] { return quenta::bridgeDesktop().inputSettings().keyRepeatDelay; });
    });
}

JNIEXPORT jdouble JNICALL Java_quenta_Quenta_NSEventKeyRepeatInterval(JNIEnv* env, jobject) {
    return withFrame(env, jdouble{0}, [] {
        return onMainThread(
            [] { return quenta::bridgeDesktop().inputSettings().keyRepeatInterval; });
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_NSEventModifierFlags(JNIEnv* env, jobject) {
    return withFrame(env, jlong{0}, [] {
        // Only the read happens on the main thread; the widening to jlong is done here on the
        // returned copy.
        return static_cast<jlong>(
            onMainThread([] { return quenta::bridgeDesktop().modifierFlags(); }));
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_NSEventPressedMouseButtons(JNIEnv* env, jobject) {
    return withFrame(env, jlong{0}, [] {
        return static_cast<jlong>(
            onMainThread([] { return quenta::bridgeDesktop().pressedMouseButtons(); }));
    });
}

JNIEXPORT jobject JNICALL Java_quenta_Quenta_NSEventMouseLocation(JNIEnv* env, jobject) {
    return withFrame(env, jobject{}, [&] {
        // The position is taken on the main thread, but the Java point is built back on the
        // calling thread, where env is valid. The coordinates are passed on just as the desktop
        // reports them, without the vertical flip that CGDisplayVisibleBounds applies.
        auto location = onMainThread([] { return quenta::bridgeDesktop().mouseLocation(); });
        return javaCGPointFromCGPoint(env, location.x, location.y);
    });
}
