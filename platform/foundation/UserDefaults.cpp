#include "platform/foundation/UserDefaults.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace platform::foundation {

namespace {

std::string_view trimmedStart(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    return std::string_view(text).substr(start);
}

// strtod and strtoll skip leading white space themselves.
double textToDouble(const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    // A number too large for a double, such as "1e999", parses as infinity and so reads as 0, as
    // do "inf" and "nan".
    return std::isfinite(value) ? value : 0;
}

// Base 10 reads "010" as 10 and "0x1F" as 0. Digits beyond the 64-bit range give the nearer end of
// that range.
std::int64_t textToInteger(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

// Decides by the first significant character: "-007" loses its sign and zeros, and the 7 makes it
// true. "0.5" stops at the point and is false, although a stored double of 0.5 reads as true.
bool textToBool(const std::string& text) {
    std::string_view rest = trimmedStart(text);
    if (rest.empty()) {
        return false;
    }
    char first = rest[0];
    if (first == 'Y' || first == 'y' || first == 'T' || first == 't') {
        return true;
    }
    if (first == '+' || first == '-') {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && rest[0] == '0') {
        rest.remove_prefix(1);
    }
    return !rest.empty() && rest[0] >= '1' && rest[0] <= '9';
}

// Seventeen significant digits suffice to read the same double back, so 0.1 gives
// "0.10000000000000001"; trailing zeros are dropped, so 2.0 gives "2".
std::string numberText(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

double toDouble(const DefaultsValue& value) {
    if (auto text = std::get_if<std::string>(&value)) {
        return textToDouble(*text);
    }
    if (auto integer = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*integer);
    }
    if (auto real = std::get_if<double>(&value)) {
        return *real;
    }
    return std::get<bool>(value) ? 1 : 0;
}

// The nearest integer toward zero, held to the 64-bit range: a cast of a number outside it (or of
// NaN) has no defined result.
std::int64_t clampedInteger(double value) {
    // 2^63 is exact as a double but 2^63 - 1 is not, so the upper test includes the limit. -2^63
    // itself fits the integer and passes the lower one.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

} // namespace

std::optional<DefaultsValue> UserDefaults::value(std::string_view key) const {
    return store_ ? store_->value(key) : std::nullopt;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    auto found = value(key);
    if (!found) {
        return std::nullopt;
    }
    if (auto text = std::get_if<std::string>(&*found)) {
        return *text;
    }
    if (auto integer = std::get_if<std::int64_t>(&*found)) {
        return std::to_string(*integer);
    }
    if (auto real = std::get_if<double>(&*found)) {
        return numberText(*real);
    }
    return std::get<bool>(*found) ? "1" : "0";
}

bool UserDefaults::boolForKey(std::string_view key) const {
    auto found = value(key);
    if (!found) {
        return false;
    }
    if (auto text = std::get_if<std::string>(&*found)) {
        return textToBool(*text);
    }
    return toDouble(*found) != 0;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    auto found = value(key);
    if (!found) {
        return 0;
    }
    if (auto text = std::get_if<std::string>(&*found)) {
        return textToInteger(*text);
    }
    // Returned without the detour through double, which would round integers beyond 2^53.
    if (auto integer = std::get_if<std::int64_t>(&*found)) {
        return *integer;
    }
    return clampedInteger(toDouble(*found));
}

double UserDefaults::doubleForKey(std::string_view key) const {
    auto found = value(key);
    return found ? toDouble(*found) : 0;
}

} // namespace platform::foundation
