#pragma once

#include "platform/cf/Object.h"

#include <cstdint>

namespace platform::cf {

enum class NumberType { SInt8 = 1, SInt16 = 2, SInt32 = 3, SInt64 = 4, Float32 = 5, Float64 = 6 };

// A number that remembers the kind it was made as; its value is cut to that kind at creation.
class Number final : public Object {
public:
    static TypeID getTypeID();
    static Number* create(NumberType type, std::int64_t value);
    static Number* create(NumberType type, double value);

    NumberType type() const { return type_; }
    bool isFloatType() const {
        return type_ == NumberType::Float32 || type_ == NumberType::Float64;
    }
    std::int64_t int64Value() const;
    double doubleValue() const;

    TypeID typeID() const override { return getTypeID(); }
    bool equals(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    Number(NumberType type, std::int64_t integer, double floating)
        : type_(type), integer_(integer), floating_(floating) {}

    NumberType type_;
    std::int64_t integer_;
    double floating_;
};

} // namespace platform::cf
