/*
 * Builds the text in one pass over the format, from left to right, so the inserted object is never
 * scanned itself.
 */
#include "Tavello/StringFormat.h"

namespace tavello {

std::string stringWithFormat(std::string_view format, std::string_view object) {
    static constexpr std::string_view positional = "%1$@";
    std::string out;
    out.reserve(format.size() + object.size());
    bool objectUsed = false;
    for (std::size_t index = 0; index < format.size();) {
        std::string_view rest = format.substr(index);
        // Both signs are consumed together, so "%%@" gives "%@": the second one cannot start a
        // placeholder.
        if (rest.starts_with("%%")) {
            out += '%';
            index += 2;
        } else if (rest.starts_with(positional)) {
            out += object;
            // Also turns off a later "%@": "%1$@ %@" with "Bo" gives "Bo %@".
            objectUsed = true;
            index += positional.size();
        } else if (rest.starts_with("%@") && !objectUsed) {
            out += object;
            objectUsed = true;
            index += 2;
        } else {
            out += format[index];
            index += 1;
        }
    }
    return out;
}

} // namespace tavello
