#include "configurator/PriceText.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace velmora {

double priceFromText(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) {
        return 0;
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    char* end = nullptr;
    double value = strtod_l(text.c_str(), &end, cLocale);
    return end == text.c_str() + text.size() ? value : 0;
}

std::string priceText(double price) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, price);
    std::string text(buffer, end);
    bool hasFraction = text.find_first_of(".en") != std::string::npos; // point, exponent, inf/nan
    return hasFraction ? text : text + ".0";
}

} // namespace velmora
