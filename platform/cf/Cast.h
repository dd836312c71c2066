#pragma once

#include "platform/cf/Object.h"

#include <string>

namespace platform::cf {

// Raises the platform's "NSInvalidArgumentException" for a function that got an unusable object.
[[noreturn]] void raiseInvalidArgument(const char* function, const std::string& problem);

// The object as the class a function needs. A null object or one of another type raises instead of
// being misread; a pointer that was never an object is the caller's fault, as on the platform.
template <typename T>
T& cast(Object* object, const char* function) {
    if (!object) {
        raiseInvalidArgument(function, "the object is NULL");
    }
    if (object->typeID() != T::getTypeID()) {
        raiseInvalidArgument(function,
                             object->description() + " is not a " + typeName(T::getTypeID()));
    }
    return static_cast<T&>(*object);
}

// The object itself, for functions that take any type but no null.
Object& require(Object* object, const char* function);

} // namespace platform::cf
