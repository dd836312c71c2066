/*
 * Reads user defaults and converts each stored value to the type the caller asks for. Every getter
 * looks the key up first, gives text its own parser, and falls back to an empty result, false or
 * zero for a missing key or a kind it cannot convert. boolForKey and integerForKey pass the
 * remaining kinds on to doubleForKey.
 */
#include "platform/desktop/UserDefaults.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform::desktop {

namespace {

// The view points into text and must not outlive it. The cast is needed because isspace is
// undefined for negative char values.
std::string_view trimmedStart(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    return std::string_view(text).substr(start);
}

double textToDouble(const std::string& text) {
    std::string rest(trimmedStart(text));
    double value = std::strtod(rest.c_str(), nullptr);
    // Parses a leading number, so "12abc" gives 12; "inf", "nan" and overflow such as "1e999"
    // become 0.
    return std::isfinite(value) ? value : 0;
}

std::int64_t textToInteger(const std::string& text) {
    std::string rest(trimmedStart(text));
    // "42px" gives 42 and "abc" gives 0; out-of-range text clamps to the nearest limit.
    return std::strtoll(rest.c_str(), nullptr, 10);
}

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
    // "-007" loses its sign and zeros and is true because of the 7; "0.5" stops at the point and
    // is false.
    while (!rest.empty() && rest[0] == '0') {
        rest.remove_prefix(1);
    }
    return !rest.empty() && rest[0] >= '1' && rest[0] <= '9';
}

std::string numberText(double value) {
    std::ostringstream out;
    // Seventeen digits let any double be read back exactly, so 0.1 becomes "0.10000000000000001".
    out.precision(17);
    out << value;
    return out.str();
}

} // namespace

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    const Value* value = values_.find(key);
    if (!value) {
        return std::nullopt;
    }
    if (auto text = value->get<std::string>()) {
        return *text;
    }
    if (auto integer = value->get<std::int64_t>()) {
        return std::to_string(*integer);
    }
    if (auto real = value->get<double>()) {
        return numberText(*real);
    }
    if (auto flag = value->get<bool>()) {
        return *flag ? "1" : "0";
    }
    return std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    const Value* value = values_.find(key);
    if (!value) {
        return false;
    }
    if (auto text = value->get<std::string>()) {
        return textToBool(*text);
    }
    return doubleForKey(key) != 0;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    const Value* value = values_.find(key);
    if (!value) {
        return 0;
    }
    if (auto text = value->get<std::string>()) {
        return textToInteger(*text);
    }
    // Returned directly, because a double cannot hold every integer beyond 2^53.
    if (auto integer = value->get<std::int64_t>()) {
        return *integer;
    }
    // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<std::int64_t>(doubleForKey(key));
}

double UserDefaults::doubleForKey(const std::string& key) const {
    const Value* value = values_.find(key);
    if (!value) {
        return 0;
    }
    if (auto text = value->get<std::string>()) {
        return textToDouble(*text);
    }
    if (auto integer = value->get<std::int64_t>()) {
        return static_cast<double>(*integer);
    }
    if (auto real = value->get<double>()) {
        return *real;
    }
    if (auto flag = value->get<bool>()) {
        return *flag ? 1 : 0;
    }
    return 0;
}

} // namespace platform::desktop
