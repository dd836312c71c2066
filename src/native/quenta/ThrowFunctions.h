#pragma once

#include "src/native/quenta/Export.h"

#include <jni.h>

// The one way the library raises Java exceptions. Each formats printf-style into a 255-byte
// buffer (a longer message is cut to 254 bytes, never inside a character) and returns what
// ThrowNew returned. When the exception class cannot be found, the VM's error is left pending and
// 0 is returned.
QUENTA_EXPORT jint throwIllegalArgumentException(JNIEnv* env, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
QUENTA_EXPORT jint throwRuntimeException(JNIEnv* env, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
QUENTA_EXPORT jint throwUnsupportedOperationException(JNIEnv* env, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// For a result no Java array can hold; internal, like the VM's own "array size exceeds VM limit".
jint throwOutOfMemoryError(JNIEnv* env, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// A graphics status as Java sees it: 0 throws nothing, 1001 (illegal argument) throws
// IllegalArgumentException, any other code RuntimeException, each "Error code: <code>".
QUENTA_EXPORT jint throwCGErrorException(JNIEnv* env, jint code);
