#pragma once

#include <cstdint>

namespace velmora::bench {

// Heap allocations made through operator new by this process so far.
std::uint64_t allocationCount();

} // namespace velmora::bench
