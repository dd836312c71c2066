#pragma once

#include "platform/cf/Object.h"
#include "platform/desktop/Value.h"

#include <optional>

namespace platform::desktop {

// A desktop value as a new platform object owned by the caller (null for no value): strings,
// 64-bit integer and double numbers, the shared booleans, URLs, arrays and dictionaries that
// retain their elements, accessibility values and elements.
cf::Object* createCFValue(const Value& value);

// A platform object as a desktop value; nothing for an object the desktop cannot hold (an event,
// a dictionary with a key that is not a string, collections nested deeper than 64 levels). A null
// object is the null value.
std::optional<Value> valueFromCF(const cf::Object* object);

} // namespace platform::desktop
