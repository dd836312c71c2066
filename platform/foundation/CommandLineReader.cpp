/*
 * Parses a whole text as a bounded int: from_chars must consume all of it, so "", "12x", "+5", "
 * 5" and overflowing numbers give nothing.
 */
#include "platform/foundation/CommandLineReader.h"

#include <charconv>

namespace platform::foundation {

std::optional<int> integerInRange(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace platform::foundation
