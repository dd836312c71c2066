/*
 * Turns a null or otherwise unusable argument into a platform exception whose text starts with the
 * name of the function that was called.
 */
#include "platform/cf/Cast.h"

#include "platform/foundation/ObjCException.h"

namespace platform::cf {

void raiseInvalidArgument(const char* function, const std::string& problem) {
    throw ObjCException("NSInvalidArgumentException", std::string(function) + ": " + problem);
}

Object& require(Object* object, const char* function) {
    if (!object) {
        raiseInvalidArgument(function, "the object is NULL");
    }
    return *object;
}

} // namespace platform::cf
