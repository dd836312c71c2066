#include "src/native/quenta/ThrowFunctions.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t messageBufferSize = 255;
constexpr std::size_t cgErrorBufferSize = 50;
constexpr jint cgErrorIllegalArgument = 1001;

// A cut through a multi-byte character would hand the VM malformed text; drop the broken tail.
void trimPartialCharacter(char* text) {
    std::size_t length = std::strlen(text);
    std::size_t start = length;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
    }
    if (start == 0) {
        return;
    }
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead >= 0xC0 && length - (start - 1) < expected) {
        text[start - 1] = '\0';
    }
}

jint throwNew(JNIEnv* env, const char* className, const char* message) {
    jclass exceptionClass = env->FindClass(className);
    if (!exceptionClass) {
        return 0;
    }
    const jint result = env->ThrowNew(exceptionClass, message);
    env->DeleteLocalRef(exceptionClass);
    return result;
}

jint throwFormatted(JNIEnv* env, const char* className, const char* format, va_list arguments) {
    char message[messageBufferSize];
    const int written = std::vsnprintf(message, sizeof message, format, arguments);
    if (written >= static_cast<int>(sizeof message)) {
        trimPartialCharacter(message);
    }
    return throwNew(env, className, message);
}

} // namespace

jint throwIllegalArgumentException(JNIEnv* env, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const jint result =
        throwFormatted(env, "java/lang/IllegalArgumentException", format, arguments);
    va_end(arguments);
    return result;
}

jint throwRuntimeException(JNIEnv* env, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const jint result = throwFormatted(env, "java/lang/RuntimeException", format, arguments);
    va_end(arguments);
    return result;
}

jint throwUnsupportedOperationException(JNIEnv* env, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const jint result =
        throwFormatted(env, "java/lang/UnsupportedOperationException", format, arguments);
    va_end(arguments);
    return result;
}

jint throwOutOfMemoryError(JNIEnv* env, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const jint result = throwFormatted(env, "java/lang/OutOfMemoryError", format, arguments);
    va_end(arguments);
    return result;
}

jint throwCGErrorException(JNIEnv* env, jint code) {
    if (code == 0) {
        return 0;
    }
    char message[cgErrorBufferSize];
    std::snprintf(message, sizeof message, "Error code: %d", code);
    throwNew(env,
             code == cgErrorIllegalArgument ? "java/lang/IllegalArgumentException"
                                            : "java/lang/RuntimeException",
             message);
    return 0;
}
