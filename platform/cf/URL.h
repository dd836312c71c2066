#pragma once

#include "platform/cf/Object.h"
#include "platform/cf/String.h"

namespace platform::cf {

// A URL kept as the text it was made from.
class URL final : public Object {
public:
    static TypeID getTypeID();
    // Null when the text is not a URL: characters outside the URL alphabet (spaces, quotes, angle
    // and curly brackets, '|', '\\', '^', '`', control and non-ASCII characters), a '%' without two
    // hex digits after it, or a second '#'.
    static URL* createWithString(String& text);

    String& string() const { return *string_; }

    TypeID typeID() const override { return getTypeID(); }
    bool equals(const Object& other) const override;
    std::size_t hash() const override { return string_->hash(); }
    std::string description() const override;

private:
    explicit URL(String& text) : string_(String::createCopy(text)) {}
    ~URL() override { string_->release(); }

    String* string_;
};

} // namespace platform::cf
