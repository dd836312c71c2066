// Trust and accessibility elements: attributes, actions, hit-testing, time-outs and keyboard
// events to applications. Status codes go back to Java unchanged.
#include "platform/cf/Array.h"
#include "platform/cf/Boolean.h"
#include "platform/cf/Cast.h"
#include "platform/cf/Dictionary.h"
#include "platform/cf/String.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/objects/AXUIElement.h"
#include "platform/desktop/objects/CFValues.h"
#include "src/native/quenta/AccessibilityArguments.h"
#include "src/native/quenta/ArrayElements.h"
#include "src/native/quenta/BridgeDesktop.h"
#include "src/native/quenta/Frame.h"
#include "src/native/quenta/Handles.h"
#include "src/native/quenta/QuentaThreadUtilities.h"
#include "src/native/quenta/ThrowFunctions.h"

#include <quenta_Quenta.h>

using platform::desktop::AXError;
using platform::desktop::AXUIElement;
using platform::desktop::Desktop;
using platform::desktop::ElementRef;
using quenta::ArrayElements;
using quenta::ArrayUse;
using quenta::axStatus;
using quenta::elementOf;
using quenta::fromHandle;
using quenta::nameOf;
using quenta::QuentaThreadUtilities;
using quenta::toHandle;
using quenta::withFrame;

namespace {

// Given to withFrame by the status functions, in the place where functions returning a handle or a
// boolean give 0 or JNI_FALSE. The bodies themselves answer bad arguments with illegalArgument
// instead.
constexpr jint failure = static_cast<jint>(AXError::Failure);
constexpr jint illegalArgument = static_cast<jint>(AXError::IllegalArgument);

// The platform's key of the trust options; a constant that is never freed.
platform::cf::String& trustedCheckOptionPrompt() {
    // Made once, on first use, and the same object from then on: the key Java receives from
    // kAXTrustedCheckOptionPrompt is the one the options are later searched with.
    static platform::cf::String* key = [] {
        auto* text = platform::cf::String::createWithUtf8("AXTrustedCheckOptionPrompt");
        text->retain(); // a constant survives a caller's mistaken release
        return text;
    }();
    return *key;
}

// Runs a status body on the main thread; the status starts as kAXErrorIllegalArgument.
template <typename Body>
jint onMainThread(Body&& body) {
    jint status = illegalArgument;
    // The wait is essential: the body and the status live in this stack frame and are captured by
    // reference, so returning early would leave the main thread with dangling references.
    QuentaThreadUtilities::performOnMainThreadWaiting(true, [&] { status = body(); });
    return status;
}

// Turns the names into an array whose reference passes to the caller with the handle. An empty
// list gives an empty array, not a zero handle.
jlong copyNames(const std::vector<std::string>& names) {
    std::vector<platform::cf::Object*> strings;
    for (const std::string& name : names) {
        // Autoreleased so that no reference of this function's own is left over once the array
        // holds the strings; the array itself is deliberately not autoreleased.
        strings.push_back(platform::cf::autoreleased(platform::cf::String::createWithUtf8(name)));
    }
    return toHandle(platform::cf::Array::create(strings, platform::cf::typeCallBacks));
}

// The array check of the methods that name one: exactly one element, else the message.
bool isOneElementArray(JNIEnv* env, jarray array, const char* message) {
    // The null test comes first because GetArrayLength needs a real array. Null, length 0 and
    // length 2 all end in the exception; after false a caller must return at once, as the
    // exception is pending in Java.
    if (!array || env->GetArrayLength(array) != 1) {
        throwIllegalArgumentException(env, message);
        return false;
    }
    return true;
}

// Common path of the three functions that list names; the member pointer chooses the question put
// to Desktop. It runs on the calling thread, without the hop to the main thread that reading a
// value makes. A caller wanting an exception for a wrong array length must check that beforehand.
jint copyNameList(
    JNIEnv* env, jlong element, jlongArray out,
    platform::desktop::AXResult<std::vector<std::string>> (Desktop::*list)(const ElementRef&)) {
    ArrayElements<jlong> slot(env, out, ArrayUse::Out);
    auto target = elementOf(element);
    if (!target || !slot.firstOrNull()) {
        return illegalArgument; // nothing to ask about, or nowhere to write
    }
    auto names = (quenta::bridgeDesktop().*list)(*target);
    // The array element is written only on success, so after an error Java finds its old content
    // there and has to go by the status.
    if (names.ok()) {
        *slot.firstOrNull() = copyNames(names.value);
    }
    return axStatus(names.error);
}

} // namespace

// Passes false, so this query never asks for the prompt; the variant with options can.
JNIEXPORT jboolean JNICALL Java_quenta_Quenta_AXIsProcessTrusted(JNIEnv* env, jobject) {
    return withFrame(env, jboolean{JNI_FALSE}, [] {
        return static_cast<jboolean>(quenta::bridgeDesktop().isProcessTrusted(false));
    });
}

// A zero handle for the options counts as no options and behaves like AXIsProcessTrusted.
JNIEXPORT jboolean JNICALL Java_quenta_Quenta_AXIsProcessTrustedWithOptions(JNIEnv* env, jobject,
                                                                            jlong options) {
    return withFrame(env, jboolean{JNI_FALSE}, [&] {
        bool prompt = false;
        if (options) {
            auto& dictionary = platform::cf::cast<platform::cf::Dictionary>(
                fromHandle(options), "AXIsProcessTrustedWithOptions");
            const platform::cf::Object* value = dictionary.valueForKey(&trustedCheckOptionPrompt());
            // Compares with the address of the shared true object. A missing key, the false object
            // or some other value such as a number 1 therefore means no prompt.
            prompt = value == &platform::cf::Boolean::trueValue();
        }
        return static_cast<jboolean>(quenta::bridgeDesktop().isProcessTrusted(prompt));
    });
}

// Hands out the shared key without a new reference, so Java gets the same handle each time and
// does not own it.
JNIEXPORT jlong JNICALL Java_quenta_Quenta_kAXTrustedCheckOptionPrompt(JNIEnv*, jobject) {
    return toHandle(&trustedCheckOptionPrompt());
}

// The same type id that elementOf compares a handle with before treating it as an element.
JNIEXPORT jlong JNICALL Java_quenta_Quenta_AXUIElementGetTypeID(JNIEnv*, jobject) {
    return static_cast<jlong>(AXUIElement::getTypeID());
}

// The object is new and not autoreleased, so its reference goes to the Java caller. The pid is
// wrapped as it is; whether such a process exists is not checked here.
JNIEXPORT jlong JNICALL Java_quenta_Quenta_AXUIElementCreateApplication(JNIEnv* env, jobject,
                                                                        jint pid) {
    return withFrame(env, jlong{0},
                     [&] { return toHandle(AXUIElement::create(ElementRef::application(pid))); });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_AXUIElementCreateSystemWide(JNIEnv* env, jobject) {
    return withFrame(env, jlong{0},
                     [] { return toHandle(AXUIElement::create(ElementRef::systemWide())); });
}

// Unlike the functions that check for a one-element array, this one answers a missing array with a
// status and throws nothing.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementGetPid(JNIEnv* env, jobject, jlong element,
                                                            jintArray pid) {
    return withFrame(env, failure, [&]() -> jint {
        auto target = elementOf(element);
        ArrayElements<jint> slot(env, pid, ArrayUse::Out);
        if (!target || !slot.firstOrNull()) {
            return illegalArgument; // nowhere to write, as the platform reports it
        }
        auto result = quenta::bridgeDesktop().elementPid(*target);
        // On an error the pid array keeps what the caller put in it.
        if (result.ok()) {
            *slot.firstOrNull() = result.value;
        }
        return axStatus(result.error);
    });
}

JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementCopyAttributeNames(JNIEnv* env, jobject,
                                                                        jlong element,
                                                                        jlongArray names) {
    return withFrame(env, failure, [&]() -> jint {
        // Checked before the element, so a wrong array throws even when the element handle is
        // wrong too. The status returned next to a pending exception is not seen by Java code.
        if (!isOneElementArray(env, names, "Argument 2 must be a 1-element array")) {
            return illegalArgument;
        }
        return copyNameList(env, element, names, &Desktop::attributeNames);
    });
}

// The work is split between two threads: the array and the handles are resolved on the calling
// thread, then the query and the write to the slot happen on the main thread while the caller
// waits.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementCopyAttributeValue(JNIEnv* env, jobject,
                                                                        jlong element,
                                                                        jlong attribute,
                                                                        jlongArray value) {
    return withFrame(env, failure, [&]() -> jint {
        if (!isOneElementArray(env, value, "Argument 3 must be a 1-element array")) {
            return illegalArgument;
        }
        // Opened before the hop because a JNIEnv may be used only on its own thread; the main
        // thread merely writes through the pointer obtained here.
        ArrayElements<jlong> slot(env, value, ArrayUse::Out);
        auto target = elementOf(element);
        auto name = nameOf(attribute);
        return onMainThread([&]() -> jint {
            if (!target || !name || !slot.firstOrNull()) {
                return illegalArgument;
            }
            auto result = quenta::bridgeDesktop().attributeValue(*target, *name);
            // The attribute's value becomes a new object, and its reference passes to Java with
            // the handle. After an error no object is made and the slot stays as it was.
            if (result.ok()) {
                *slot.firstOrNull() = toHandle(platform::desktop::createCFValue(result.value));
            }
            return axStatus(result.error);
        });
    });
}

// Follows the same route as reading a value, but the answer is a plain boolean, so the caller has
// nothing to release.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementIsAttributeSettable(JNIEnv* env, jobject,
                                                                         jlong element,
                                                                         jlong attribute,
                                                                         jbooleanArray settable) {
    return withFrame(env, failure, [&]() -> jint {
        if (!isOneElementArray(env, settable, "Argument 3 must be a 1-element array")) {
            return illegalArgument;
        }
        ArrayElements<jboolean> slot(env, settable, ArrayUse::Out);
        auto target = elementOf(element);
        auto name = nameOf(attribute);
        return onMainThread([&]() -> jint {
            if (!target || !name || !slot.firstOrNull()) {
                return illegalArgument;
            }
            // The status says whether the question could be answered, the array element what the
            // answer is; a read-only attribute is thus a success with false in the array.
            auto result = quenta::bridgeDesktop().isAttributeSettable(*target, *name);
            if (result.ok()) {
                *slot.firstOrNull() = static_cast<jboolean>(result.value);
            }
            return axStatus(result.error);
        });
    });
}

// Works in the opposite direction from the copy functions: the object behind the handle is
// converted to a desktop value first, and only that converted value is used on the main thread.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementSetAttributeValue(JNIEnv* env, jobject,
                                                                       jlong element,
                                                                       jlong attribute,
                                                                       jlong value) {
    return withFrame(env, failure, [&] {
        auto target = elementOf(element);
        auto name = nameOf(attribute);
        auto converted = platform::desktop::valueFromCF(fromHandle(value));
        return onMainThread([&]() -> jint {
            // The handle itself is tested as well as the conversion result, so a zero value handle
            // is refused whatever the conversion makes of null. It cannot be used to clear an
            // attribute.
            if (!target || !name || !converted || !value) {
                return illegalArgument;
            }
            return axStatus(quenta::bridgeDesktop().setAttributeValue(*target, *name, *converted));
        });
    });
}

// Has no length check of its own: a null array ends as kAXErrorIllegalArgument inside
// copyNameList, whereas the two sibling functions throw for it.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementCopyParameterizedAttributeNames(
    JNIEnv* env, jobject, jlong element, jlongArray names) {
    return withFrame(env, failure, [&] {
        return copyNameList(env, element, names, &Desktop::parameterizedAttributeNames);
    });
}

// Differs from the listing of attribute names only in the question asked; the array rules and the
// ownership of the result are the same.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementCopyActionNames(JNIEnv* env, jobject,
                                                                     jlong element,
                                                                     jlongArray names) {
    return withFrame(env, failure, [&]() -> jint {
        if (!isOneElementArray(env, names, "Argument 2 must be a 1-element array")) {
            return illegalArgument;
        }
        return copyNameList(env, element, names, &Desktop::actionNames);
    });
}

// Asks on the calling thread, although performing the action goes to the main thread. Both handles
// are checked before the output array is opened, so a wrong one returns without touching it.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementCopyActionDescription(JNIEnv* env, jobject,
                                                                           jlong element,
                                                                           jlong action,
                                                                           jlongArray description) {
    return withFrame(env, failure, [&]() -> jint {
        if (!isOneElementArray(env, description, "Argument 3 must be a 1-element array")) {
            return illegalArgument;
        }
        auto target = elementOf(element);
        auto name = nameOf(action);
        if (!target || !name) {
            return illegalArgument;
        }
        ArrayElements<jlong> slot(env, description, ArrayUse::Out);
        auto result = quenta::bridgeDesktop().actionDescription(*target, *name);
        // The string is made only if there is a place for its handle; otherwise nobody would hold
        // the reference to release it.
        if (result.ok() && slot.firstOrNull()) {
            *slot.firstOrNull() = toHandle(platform::cf::String::createWithUtf8(result.value));
        }
        return axStatus(result.error);
    });
}

// Only the status comes back. Since the caller waits for the main thread, performAction has
// already returned when Java sees it.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementPerformAction(JNIEnv* env, jobject,
                                                                   jlong element, jlong action) {
    return withFrame(env, failure, [&] {
        auto target = elementOf(element);
        auto name = nameOf(action);
        return onMainThread([&]() -> jint {
            // Either handle being zero or of another kind stops the call here, before Desktop is
            // asked to do anything.
            if (!target || !name) {
                return illegalArgument;
            }
            return axStatus(quenta::bridgeDesktop().performAction(*target, *name));
        });
    });
}

// Searches from the given element, which may be an application or the system-wide one: elementOf
// checks only that the handle is an accessibility element.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementCopyElementAtPosition(JNIEnv* env, jobject,
                                                                           jlong application,
                                                                           jfloat x, jfloat y,
                                                                           jlongArray element) {
    return withFrame(env, failure, [&] {
        ArrayElements<jlong> slot(env, element, ArrayUse::Out);
        auto root = elementOf(application);
        return onMainThread([&]() -> jint {
            if (!root || !slot.firstOrNull()) {
                return illegalArgument; // nowhere to write, as the platform reports it
            }
            auto hit = quenta::bridgeDesktop().elementAtPosition(*root, {x, y});
            // The element found is wrapped in a new object that Java then owns, even if Java
            // already holds another handle for the same element. A miss reported as an error
            // leaves the array alone.
            if (hit.ok()) {
                *slot.firstOrNull() = toHandle(AXUIElement::create(hit.value));
            }
            return axStatus(hit.error);
        });
    });
}

// Needs no main thread hop and hands the number of seconds on unchecked, so the judgement of zero
// or negative values is left to Desktop.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementSetMessagingTimeout(JNIEnv* env, jobject,
                                                                         jlong element,
                                                                         jfloat seconds) {
    return withFrame(env, failure, [&]() -> jint {
        auto target = elementOf(element);
        if (!target) {
            return illegalArgument;
        }
        return axStatus(quenta::bridgeDesktop().setMessagingTimeout(*target, seconds));
    });
}

// Both codes are cut to their low 16 bits without an error: 0x10041 arrives as 0x0041, and -1 as
// 0xFFFF. A character beyond that range therefore cannot be sent as one event. Only JNI_TRUE
// counts as a key press; other values count as a release.
JNIEXPORT jint JNICALL Java_quenta_Quenta_AXUIElementPostKeyboardEvent(
    JNIEnv* env, jobject, jlong application, jint keyChar, jint virtualKey, jboolean keyDown) {
    return withFrame(env, failure, [&] {
        auto target = elementOf(application);
        return onMainThread([&]() -> jint {
            if (!target) {
                return illegalArgument;
            }
            // The platform's character and key-code types are 16 bits wide.
            return axStatus(quenta::bridgeDesktop().postKeyboardEvent(
                *target, static_cast<std::uint16_t>(keyChar & 0xFFFF),
                static_cast<std::uint16_t>(virtualKey & 0xFFFF), keyDown == JNI_TRUE));
        });
    });
}
