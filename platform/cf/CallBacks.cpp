/*
 * Defines the two shared callback sets; copyStringKey compares type identifiers first, so the
 * downcast to String is sound, and both sets give back their reference through release().
 */
#include "platform/cf/CallBacks.h"

#include "platform/cf/String.h"

namespace platform::cf {
namespace {

Object* copyStringKey(Object* key) {
    if (key->typeID() == String::getTypeID()) {
        return String::createCopy(static_cast<String&>(*key));
    }
    return retain(key);
}

} // namespace

const CallBacks typeCallBacks{&retain, &release};
const CallBacks copyStringKeyCallBacks{&copyStringKey, &release};

} // namespace platform::cf
