#pragma once

#include "platform/cf/Geometry.h"
#include "platform/cf/Object.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace platform::cf {

using AXError = std::int32_t;

// The codes of the platform's kAXValue...Type constants, in the order of AXValue::Content.
enum class AXValueType { Illegal = 0, Point = 1, Size = 2, Rect = 3, Range = 4, Error = 5 };

// An accessibility value: one point, size, rectangle, range or accessibility error code.
class AXValue final : public Object {
public:
    using Content = std::variant<CGPoint, CGSize, CGRect, CFRange, AXError>;

    static TypeID getTypeID();
    static AXValue* create(Content content) { return new AXValue(content); }

    AXValueType type() const;
    // The content when it is of type T, else nothing.
    template <typename T>
    std::optional<T> get() const {
        if (const T* value = std::get_if<T>(&content_)) {
            return *value;
        }
        return std::nullopt;
    }

    TypeID typeID() const override { return getTypeID(); }
    bool equals(const Object& other) const override;
    std::string description() const override;

private:
    explicit AXValue(Content content) : content_(content) {}

    Content content_;
};

} // namespace platform::cf
