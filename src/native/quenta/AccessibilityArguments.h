#pragma once

#include "platform/cf/String.h"
#include "platform/desktop/AXError.h"
#include "platform/desktop/objects/AXUIElement.h"
#include "src/native/quenta/Handles.h"

#include <jni.h>
#include <optional>
#include <string>

namespace quenta {

// Accessibility functions answer a handle of the wrong kind (or none) with
// kAXErrorIllegalArgument rather than an exception, so these give nothing for such a handle.
inline std::optional<platform::desktop::ElementRef> elementOf(jlong handle) {
    platform::cf::Object* object = fromHandle(handle);
    if (!object || object->typeID() != platform::desktop::AXUIElement::getTypeID()) {
        return std::nullopt;
    }
    return static_cast<platform::desktop::AXUIElement*>(object)->element();
}

inline std::optional<std::string> nameOf(jlong handle) {
    platform::cf::Object* object = fromHandle(handle);
    if (!object || object->typeID() != platform::cf::String::getTypeID()) {
        return std::nullopt;
    }
    return static_cast<platform::cf::String*>(object)->utf8();
}

inline jint axStatus(platform::desktop::AXError error) {
    return static_cast<jint>(error);
}

} // namespace quenta
