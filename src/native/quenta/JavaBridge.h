#pragma once

#include "platform/cf/Number.h"
#include "platform/cf/String.h"
#include "platform/foundation/ObjCException.h"

#include <jni.h>

// Conversions between Java values and platform values, and the translation of platform
// exceptions into Java ones. Platform objects made here are autoreleased: they live until the
// frame's scope ends unless the caller retains them. Whenever the VM reports an error on the way,
// these raise JavaException carrying it.
namespace quenta {

// The string's UTF-16 characters as a platform string; null for null.
platform::cf::String* stringFromJava(JNIEnv* env, jstring string);
// A new local Java string of the platform string's characters.
jstring javaStringFrom(JNIEnv* env, const platform::cf::String& string);
// The text of the object's toString(); null when toString() returns null.
platform::cf::String* toStringText(JNIEnv* env, jobject object);

// Integer, Long, Float, Double, Byte and Short keep their kind; any other number is the 32-bit 0.
platform::cf::Number* numberFromJava(JNIEnv* env, jobject number);
// A new java.lang.Double for a floating-point number, a new java.lang.Long for any other.
jobject javaNumberFrom(JNIEnv* env, const platform::cf::Number& number);

// Leaves the exception pending in Java: a wrapped Java throwable is raised again, any other
// platform exception becomes RuntimeException("Non-Java exception raised, not handled! (Original
// problem: <reason>)").
void raiseInJava(JNIEnv* env, const platform::ObjCException& exception);
// For a C++ exception that is no platform exception (the current one): an InternalError naming
// it, since letting it unwind into the VM would end the process.
void raiseUnexpectedInJava(JNIEnv* env);

// Drops the bridge's own class references; the library is being unloaded.
void releaseJavaBridgeClasses(JNIEnv* env);

} // namespace quenta
