#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ketrix {

// "-" + the lower-cased text without any ".", "-", ":" or "_" when it starts with "-", so that
// --IPv6, -ip_v6 and -IPV6 all read "-ipv6"; any other text unchanged.
std::string simplifiedArg(std::string_view argument);

// Splits a configured argument string into terms at white space, keeping text in straight double
// or single quotes, or in curly ‘…’ or “…” quotes, together as one term without its quotes.
std::vector<std::string> searchTerms(std::string_view text);

} // namespace ketrix
