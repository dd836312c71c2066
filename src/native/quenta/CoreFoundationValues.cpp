// CoreFoundation values: ownership, type identifiers, descriptions, strings, Booleans, numbers
// and URLs.
#include "platform/cf/Boolean.h"
#include "platform/cf/Cast.h"
#include "platform/cf/Description.h"
#include "platform/cf/Number.h"
#include "platform/cf/String.h"
#include "platform/cf/URL.h"
#include "src/native/quenta/Frame.h"
#include "src/native/quenta/Handles.h"
#include "src/native/quenta/JavaBridge.h"

#include <quenta_Quenta.h>

using platform::cf::cast;
using quenta::fromHandle;
using quenta::toHandle;
using quenta::withFrame;
namespace cf = platform::cf;

// ---- Ownership and identity ----

JNIEXPORT void JNICALL Java_quenta_Quenta_CFRetain(JNIEnv* env, jobject, jlong object) {
    // A handle of 0 stands for null and is passed over, so Java may call this with a reference it
    // never got. Each retain made here needs one CFRelease from Java to balance it.
    withFrame(env, [&] {
        if (object != 0) {
            cf::retain(fromHandle(object));
        }
    });
}

JNIEXPORT void JNICALL Java_quenta_Quenta_CFRelease(JNIEnv* env, jobject, jlong object) {
    withFrame(env, [&] {
        if (object != 0) {
            // When this gives back the last reference the object is gone, and Java must not use
            // any copy of the same handle afterwards.
            cf::release(fromHandle(object));
        }
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFGetRetainCount(JNIEnv* env, jobject, jlong object) {
    // Two answers mean "no count": 0 is for a null handle, while -1 is the fallback given to
    // withFrame, a value that no real count can have.
    return withFrame(env, jlong{-1}, [&]() -> jlong {
        return object == 0 ? 0 : fromHandle(object)->retainCount();
    });
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFGetTypeID(JNIEnv* env, jobject, jlong object) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        return object == 0 ? 0 : static_cast<jlong>(fromHandle(object)->typeID());
    });
}

// ---- Descriptions ----

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFCopyDescription(JNIEnv* env, jobject, jlong object) {
    // The copied description goes to Java without an extra retain, because a Copy function already
    // hands its caller a reference. Java gives it back through CFRelease. A zero handle is not
    // answered here but passed on to copyDescription.
    return withFrame(env, jlong{0},
                     [&] { return toHandle(cf::copyDescription(fromHandle(object))); });
}

JNIEXPORT void JNICALL Java_quenta_Quenta_CFShow(JNIEnv* env, jobject, jlong object) {
    withFrame(env, [&] { cf::show(fromHandle(object)); });
}

JNIEXPORT void JNICALL Java_quenta_Quenta_CFShowStr(JNIEnv* env, jobject, jlong string) {
    withFrame(env, [&] { cf::showStr(fromHandle(string)); });
}

// ---- Strings ----

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFStringCreateWithJavaString(JNIEnv* env, jobject,
                                                                        jstring s) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        // stringFromJava lends a string that lasts only until the frame's scope ends. The retain
        // below gives Java a reference of its own, so the handle outlives this call; without it
        // the handle would dangle as soon as the function returned.
        cf::String* string = quenta::stringFromJava(env, s);
        return string ? toHandle(cf::retain(string)) : 0;
    });
}

JNIEXPORT jstring JNICALL Java_quenta_Quenta_StringCreateWithCFStringRef(JNIEnv* env, jobject,
                                                                         jlong string) {
    return withFrame(env, jstring{nullptr}, [&]() -> jstring {
        // Null has to be answered before the cast, which yields a reference and so has no way to
        // express "no string".
        if (string == 0) {
            return nullptr;
        }
        return quenta::javaStringFrom(
            env, cast<cf::String>(fromHandle(string), "CFStringGetCharacters"));
    });
}

// ---- Booleans ----

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFBooleanCreate(JNIEnv* env, jobject, jboolean b) {
    // Boolean::of returns a reference to an object this call does not own. The retain turns it
    // into one the caller owns, so Java can release a Boolean just like any other created value.
    return withFrame(env, jlong{0}, [&] { return toHandle(cf::retain(&cf::Boolean::of(b))); });
}

JNIEXPORT jboolean JNICALL Java_quenta_Quenta_CFBooleanGetValue(JNIEnv* env, jobject, jlong b) {
    return withFrame(env, jboolean{JNI_FALSE}, [&]() -> jboolean {
        // A null handle reads as false, so the result alone does not tell a missing Boolean from a
        // false one.
        if (b == 0) {
            return JNI_FALSE;
        }
        return cast<cf::Boolean>(fromHandle(b), "CFBooleanGetValue").value() ? JNI_TRUE : JNI_FALSE;
    });
}

// ---- Numbers ----

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFNumberCreateWithJavaNumber(JNIEnv* env, jobject,
                                                                        jobject n) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        // As with strings, the converted number is only borrowed and is retained for Java. A null
        // Number becomes handle 0 without reaching the conversion.
        return n ? toHandle(cf::retain(quenta::numberFromJava(env, n))) : 0;
    });
}

JNIEXPORT jobject JNICALL Java_quenta_Quenta_NumberCreateWithCFNumberRef(JNIEnv* env, jobject,
                                                                         jlong number) {
    return withFrame(env, jobject{nullptr}, [&]() -> jobject {
        if (number == 0) {
            return nullptr;
        }
        return quenta::javaNumberFrom(env,
                                      cast<cf::Number>(fromHandle(number), "CFNumberGetValue"));
    });
}

// ---- URLs ----

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFURLCreateWithJavaURL(JNIEnv* env, jobject,
                                                                  jobject url) {
    return withFrame(env, jlong{0}, [&]() -> jlong {
        if (!url) {
            return 0;
        }
        // The URL crosses as text: its toString() result is read and parsed anew as a platform
        // URL. The text is borrowed from the frame, but createWithString already returns an owned
        // reference, so there is no retain here as there is for strings and numbers.
        cf::String* text = quenta::toStringText(env, url);
        return text ? toHandle(cf::URL::createWithString(*text)) : 0; // toString() may give null
    });
}

JNIEXPORT jstring JNICALL Java_quenta_Quenta_StringCreateWithCFURLRef(JNIEnv* env, jobject,
                                                                      jlong url) {
    return withFrame(env, jstring{nullptr}, [&]() -> jstring {
        if (url == 0) {
            return nullptr;
        }
        // Java receives the URL's text, not a URL object, and has to build one itself if it needs
        // it.
        return quenta::javaStringFrom(env,
                                      cast<cf::URL>(fromHandle(url), "CFURLGetString").string());
    });
}

// ---- Type identifiers ----

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFStringGetTypeID(JNIEnv*, jobject) {
    // The type identifier functions touch neither the environment nor a handle, so they run
    // without withFrame. Java can compare their results with CFGetTypeID to learn what kind of
    // object a handle holds.
    return static_cast<jlong>(cf::String::getTypeID());
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFBooleanGetTypeID(JNIEnv*, jobject) {
    return static_cast<jlong>(cf::Boolean::getTypeID());
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFNumberGetTypeID(JNIEnv*, jobject) {
    return static_cast<jlong>(cf::Number::getTypeID());
}

JNIEXPORT jlong JNICALL Java_quenta_Quenta_CFURLGetTypeID(JNIEnv*, jobject) {
    return static_cast<jlong>(cf::URL::getTypeID());
}
