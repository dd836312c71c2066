#pragma once

#include "platform/cf/Object.h"

#include <string>
#include <string_view>

namespace platform::cf {

// An immutable string of UTF-16 code units, kept exactly as given (lone surrogates included).
class String final : public Object {
public:
    static TypeID getTypeID();
    static String* create(std::u16string characters);
    static String* createWithUtf8(std::string_view text);
    // Strings are immutable, so a copy is the same string with one more reference.
    static String* createCopy(String& string);

    const std::u16string& characters() const { return characters_; }
    Index length() const { return static_cast<Index>(characters_.size()); }
    std::string utf8() const;

    TypeID typeID() const override { return getTypeID(); }
    bool equals(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    explicit String(std::u16string characters) : characters_(std::move(characters)) {}

    std::u16string characters_;
};

} // namespace platform::cf
