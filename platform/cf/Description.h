#pragma once

#include "platform/cf/Object.h"
#include "platform/cf/String.h"

#include <cstdio>

namespace platform::cf {

// A new string describing the object, owned by the caller.
String* copyDescription(Object* object);
// Diagnostic prints: a string shows its contents, any other object its description.
void show(Object* object, std::FILE* out = stderr);
// Details of a string: its length, whether it fits in eight bits, and its contents.
void showStr(Object* string, std::FILE* out = stderr);

} // namespace platform::cf
