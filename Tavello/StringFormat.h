#pragma once

#include <string>
#include <string_view>

namespace tavello {

// `format` with `object` in place of its object placeholder: the first "%@", and every "%1$@";
// "%%" is a percent sign. Any other sequence stays as written, and `object` is copied as it is,
// so text that looks like a placeholder passes through unchanged.
std::string stringWithFormat(std::string_view format, std::string_view object);

} // namespace tavello
