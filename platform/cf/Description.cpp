/*
 * Renders objects as text, either as a new String or as lines on a stream. Null arguments raise
 * through require() or cast() before anything is printed, under the name of the platform function.
 */
#include "platform/cf/Description.h"

#include "platform/cf/Cast.h"

#include <algorithm>

namespace platform::cf {

String* copyDescription(Object* object) {
    return String::createWithUtf8(require(object, "CFCopyDescription").description());
}

void show(Object* object, std::FILE* out) {
    Object& shown = require(object, "CFShow");
    const std::string text = shown.typeID() == String::getTypeID()
                                 ? static_cast<String&>(shown).utf8()
                                 : shown.description();
    std::fprintf(out, "%s\n", text.c_str());
}

void showStr(Object* string, std::FILE* out) {
    const String& shown = cast<String>(string, "CFShowStr");
    const auto& units = shown.characters();
    // A unit such as 0xE9 fits and 0x100 does not; an empty string counts as eight-bit. Length
    // counts UTF-16 units, so a surrogate pair adds two.
    const bool eightBit =
        std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x100; });
    std::fprintf(out, "\nLength %ld\nIsEightBit %d\nContents \"%s\"\n", shown.length(),
                 eightBit ? 1 : 0, shown.utf8().c_str());
}

} // namespace platform::cf
