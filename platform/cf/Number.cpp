/*
 * Stores a number as either an integer or a double, with the unused field set to zero, and
 * converts on reading. Both create() overloads first bring the value into the range or precision
 * of the requested type. Equality and hashing work across types, so an integer and a floating
 * number of the same small whole value match.
 */
#include "platform/cf/Number.h"

#include <cmath>
#include <functional>
#include <string>

namespace platform::cf {
namespace {

// Keeps the low bits and reads them as signed: 300 as SInt8 becomes 300 - 256 = 44, and 200
// becomes -56.
std::int64_t cutToType(NumberType type, std::int64_t value) {
    switch (type) {
    case NumberType::SInt8:
        return static_cast<std::int8_t>(value);
    case NumberType::SInt16:
        return static_cast<std::int16_t>(value);
    case NumberType::SInt32:
        return static_cast<std::int32_t>(value);
    default:
        return value;
    }
}

const char* numberTypeName(NumberType type) {
    switch (type) {
    case NumberType::SInt8:
        return "kCFNumberSInt8Type";
    case NumberType::SInt16:
        return "kCFNumberSInt16Type";
    case NumberType::SInt32:
        return "kCFNumberSInt32Type";
    case NumberType::SInt64:
        return "kCFNumberSInt64Type";
    case NumberType::Float32:
        return "kCFNumberFloat32Type";
    case NumberType::Float64:
        return "kCFNumberFloat64Type";
    }
    return "unknown";
}

// Saturates like a C cast would not: NaN and out-of-range values must not be undefined behaviour.
std::int64_t truncateToInt64(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The literal rounds up to 2^63 as a double, which is already one too large for the result,
    // hence >= and not >.
    if (value >= 9223372036854775807.0) {
        return INT64_MAX;
    }
    if (value <= -9223372036854775808.0) {
        return INT64_MIN;
    }
    return static_cast<std::int64_t>(value);
}

} // namespace

TypeID Number::getTypeID() {
    static const TypeID type = registerType("CFNumber");
    return type;
}

Number* Number::create(NumberType type, std::int64_t value) {
    if (type == NumberType::Float32 || type == NumberType::Float64) {
        // Each overload forwards only the types that the other one handles itself, so the two
        // calls cannot bounce back and forth.
        return create(type, static_cast<double>(value));
    }
    return new Number(type, cutToType(type, value), 0);
}

Number* Number::create(NumberType type, double value) {
    switch (type) {
    case NumberType::Float32:
        // The trip through float drops the precision that Float32 lacks, although the field is a
        // double.
        return new Number(type, 0, static_cast<float>(value));
    case NumberType::Float64:
        return new Number(type, 0, value);
    default:
        // The fraction goes first, then the excess bits: 300.7 as SInt8 becomes 300 and then 44.
        return create(type, truncateToInt64(value));
    }
}

std::int64_t Number::int64Value() const {
    return isFloatType() ? truncateToInt64(floating_) : integer_;
}

double Number::doubleValue() const {
    return isFloatType() ? floating_ : static_cast<double>(integer_);
}

bool Number::equals(const Object& other) const {
    const auto& number = static_cast<const Number&>(other);
    // Two integers are compared as integers, since a double cannot tell all neighbours beyond 2^53
    // apart.
    if (!isFloatType() && !number.isFloatType()) {
        return integer_ == number.integer_;
    }
    return doubleValue() == number.doubleValue();
}

std::size_t Number::hash() const {
    // A whole floating value hashes like the integer, because 2.0 and 2 are equal and must land in
    // the same bucket.
    if (!isFloatType() || floating_ == std::trunc(floating_)) {
        return std::hash<std::int64_t>{}(int64Value());
    }
    return std::hash<double>{}(floating_);
}

std::string Number::description() const {
    std::string value = isFloatType() ? std::to_string(floating_)
                                      : (integer_ >= 0 ? "+" : "") + std::to_string(integer_);
    return describeHead() + "{value = " + value + ", type = " + numberTypeName(type_) + "}";
}

} // namespace platform::cf
