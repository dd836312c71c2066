/*
 * Copies the format through and puts a ready-made text in place of each specifier, scanning once
 * from left to right. Width, precision and type are recognised only to find where a specifier
 * ends; they do not change the text.
 */
#include "platform/foundation/StringWithFormat.h"

#include <cctype>

namespace platform::foundation {

std::string stringWithFormat(std::string_view format, const std::vector<std::string>& arguments) {
    std::string result;
    std::size_t nextArgument = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            result += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            result += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t position = 0;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) {
            position = position * 10 + static_cast<std::size_t>(format[j] - '0');
            ++j;
        }
        // The digits are a position only when "$" follows: "%2$@" takes arguments[1], while in
        // "%5d" they are a width.
        bool positional = j < format.size() && format[j] == '$' && position > 0;
        if (positional) {
            ++j;
        }
        // flags, width, precision and length modifiers
        while (j < format.size() && std::string_view("-+ #0123456789.hlqLzjt").find(format[j]) !=
                                        std::string_view::npos) {
            ++j;
        }
        if (j == format.size() ||
            std::string_view("@dDiuUxXoOfeEgGcCsSp").find(format[j]) == std::string_view::npos) {
            // The character at j is left for the next round, as it may be a "%" that starts a
            // specifier.
            result += format.substr(i, j - i);
            i = j - 1;
            continue;
        }
        // Positional specifiers leave nextArgument alone, so "%2$@ %@" takes the second argument,
        // then the first.
        std::size_t index = positional ? position - 1 : nextArgument++;
        if (index < arguments.size()) {
            result += arguments[index];
        }
        i = j;
    }
    return result;
}

} // namespace platform::foundation
