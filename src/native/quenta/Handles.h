#pragma once

#include "platform/cf/Object.h"

#include <jni.h>

namespace quenta {

// A platform object crosses to Java as its address; 0 is "none".
inline jlong toHandle(const platform::cf::Object* object) {
    return reinterpret_cast<jlong>(object);
}

inline platform::cf::Object* fromHandle(jlong handle) {
    return reinterpret_cast<platform::cf::Object*>(handle);
}

} // namespace quenta
