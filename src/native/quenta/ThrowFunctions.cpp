/*
 * Raises Java exceptions from native code with printf-style messages. The variadic functions
 * differ only in the class they name: each passes its arguments to throwFormatted, which builds
 * the text in a stack buffer, and throwNew then finds the class and throws. The graphics-status
 * function formats its own short text and joins at throwNew. Raising only marks the exception as
 * pending in the VM, so control returns to the native caller, which must then leave its work
 * itself.
 */
#include "src/native/quenta/ThrowFunctions.h"

#include "platform/cf/Utf.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace {

// Includes the terminating zero, which leaves 254 bytes of text.
constexpr std::size_t messageBufferSize = 255;
// Ample for any code: the 12 characters of "Error code: ", at most 11 for a 32-bit number and the
// terminating zero make 24.
constexpr std::size_t cgErrorBufferSize = 50;
constexpr jint cgErrorIllegalArgument = 1001;

// A cut through a multi-byte character would hand the VM malformed text; drop the broken tail.
void trimPartialCharacter(char* text) {
    const std::string_view whole(text);
    for (std::size_t offset = 0; offset < whole.size();) {
        const auto character = platform::cf::decodeUtf8(whole, offset);
        // Malformed bytes are cut only where they reach the end of the text; earlier ones stay.
        // With 253 ASCII bytes followed by a two-byte character, the buffer keeps just the first
        // of the two, and the text is ended at offset 253.
        if (!character.wellFormed && offset + character.length == whole.size()) {
            text[offset] = '\0';
            return;
        }
        offset += character.length;
    }
}

jint throwNew(JNIEnv* env, const char* className, const char* message) {
    jclass exceptionClass = env->FindClass(className);
    if (!exceptionClass) {
        // 0 is also what ThrowNew returns on success, so the result does not tell the two cases
        // apart.
        return 0;
    }
    const jint result = env->ThrowNew(exceptionClass, message);
    env->DeleteLocalRef(exceptionClass);
    return result;
}

jint throwFormatted(JNIEnv* env, const char* className, const char* format, va_list arguments) {
    char message[messageBufferSize];
    const int written = std::vsnprintf(message, sizeof message, format, arguments);
    // vsnprintf returns the length the whole message needs: 254 fits exactly, 255 or more means it
    // was cut.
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
    // The result is 0 for every code, so a caller learns of the exception from the code or from
    // the VM, not from here.
    return 0;
}
