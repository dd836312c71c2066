#pragma once

#include <chrono>
#include <cstddef>

namespace platform::ui::web {

// What one HTTP connection may take before it is refused or closed.
struct HttpLimits {
    size_t maxBodyBytes = 64 * 1024;   // chunked bodies included
    size_t maxHeaderBytes = 16 * 1024; // the request line and every header together
    size_t maxHeaderCount = 64;
    std::chrono::milliseconds requestDeadline{10000}; // headers and body together
    std::chrono::milliseconds idleDeadline{5000};     // a kept-alive connection between requests
    std::chrono::milliseconds writeDeadline{10000};
};

} // namespace platform::ui::web
