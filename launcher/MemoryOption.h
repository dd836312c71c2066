#pragma once

#include <cstdint>
#include <string>

namespace ketrix {

// The machine's physical memory in bytes; 0 when it cannot be read.
std::uint64_t get_ram_size();

// "-Xmx<p>%" with 1 <= p <= 200.0001 becomes "-Xmx<megabytes>m", p percent of memoryBytes in
// megabytes of 1,000,000 bytes; any other option, or an unknown memory size (0), stays as written.
std::string rewriteMemoryPercentage(const std::string& option, std::uint64_t memoryBytes);

} // namespace ketrix
