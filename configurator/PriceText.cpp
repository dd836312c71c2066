/*
 * Converts prices between form text and numbers without regard to the process locale.
 */
#include "configurator/PriceText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace velmora {

double priceFromText(const std::string& text) {
    // strtod_l would skip leading blanks, so they are refused before it runs.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) {
        return 0;
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    char* end = nullptr;
    double value = strtod_l(text.c_str(), &end, cLocale);
    // The whole text has to be consumed: "12,5" stops at the comma and gives 0, not 12.
    return end == text.c_str() + text.size() ? value : 0;
}

std::string priceText(double price) {
    // Fixed notation of the largest double is 309 digits; of the smallest, 2 + 323 zeros + 1.
    std::array<char, 400> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), price,
                                      std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    // 45000 is written as "45000" and gains ".0", while 0.5 already has its point.
    const bool hasFraction = text.find_first_of(".in") != std::string::npos; // point, inf, nan
    return hasFraction ? text : text + ".0";
}

} // namespace velmora
