#pragma once

#include "platform/cf/AutoreleasePool.h"
#include "platform/cf/String.h"
#include "src/native/quenta/JavaBridge.h"

#include <jni.h>
#include <optional>
#include <string>

namespace quenta {

// The desktop speaks UTF-8; Java strings cross as UTF-16 through platform strings that live until
// the frame's scope ends.
inline jstring javaStringFromUtf8(JNIEnv* env, const std::optional<std::string>& text) {
    if (!text) {
        return nullptr;
    }
    return javaStringFrom(env,
                          *platform::cf::autoreleased(platform::cf::String::createWithUtf8(*text)));
}

inline std::optional<std::string> utf8FromJava(JNIEnv* env, jstring string) {
    platform::cf::String* text = stringFromJava(env, string);
    if (!text) {
        return std::nullopt;
    }
    return text->utf8();
}

} // namespace quenta
