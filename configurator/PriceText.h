#pragma once

#include <string>

namespace velmora {

// The price a form's text stands for: the whole text read as a C-locale floating-point number
// (sign, point, exponent, infinity, NaN and hexadecimal forms accepted); anything else, leading
// blanks and decimal commas included, is 0.
double priceFromText(const std::string& text);

// The price as a form shows it: the shortest text that reads back as the same number, in plain
// digits whatever the magnitude (never an exponent) and always with a fractional part (45000 gives
// "45000.0", 1e15 gives "1000000000000000.0"); infinity and NaN as "inf" and "nan".
std::string priceText(double price);

} // namespace velmora
