/*
 * Holds UTF-16 text and converts to and from UTF-8 at the edges. Equality and hash both use the
 * raw units, so equal strings hash alike.
 */
#include "platform/cf/String.h"

#include "platform/cf/Utf.h"

#include <functional>

namespace platform::cf {

TypeID String::getTypeID() {
    static const TypeID type = registerType("CFString");
    return type;
}

String* String::create(std::u16string characters) {
    return new String(std::move(characters));
}

String* String::createWithUtf8(std::string_view text) {
    // Malformed bytes do not fail here; toUtf16() puts a replacement character in their place.
    return create(toUtf16(text));
}

String* String::createCopy(String& string) {
    // The extra reference belongs to the caller, who must release it as with a newly created
    // string.
    string.retain();
    return &string;
}

std::string String::utf8() const {
    return toUtf8(characters_);
}

bool String::equals(const Object& other) const {
    return characters_ == static_cast<const String&>(other).characters_;
}

std::size_t String::hash() const {
    return std::hash<std::u16string>{}(characters_);
}

std::string String::description() const {
    return describeHead() + "{contents = \"" + utf8() + "\"}";
}

} // namespace platform::cf
