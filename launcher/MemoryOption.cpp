/*
 * Reads the physical memory size and turns a percentage heap limit into a fixed one.
 */
#include "launcher/MemoryOption.h"

#include <cstdio>
#include <cstdlib>
#include <sys/sysinfo.h>

namespace ketrix {

std::uint64_t get_ram_size() {
    struct sysinfo information {};
    if (sysinfo(&information) != 0) {
        return 0;
    }
    // totalram counts blocks of mem_unit bytes; widening it first keeps the product from
    // overflowing 32 bits.
    return static_cast<std::uint64_t>(information.totalram) * information.mem_unit;
}

std::string rewriteMemoryPercentage(const std::string& option, std::uint64_t memoryBytes) {
    const std::string prefix = "-Xmx";
    if (!option.starts_with(prefix) || !option.ends_with('%') || memoryBytes == 0 ||
        option.size() <= prefix.size() + 1) {
        return option;
    }
    auto number = option.substr(prefix.size(), option.size() - prefix.size() - 1);
    // strtod would also accept signs, exponents and "inf", so other characters are refused first.
    // "1.2.3" passes here but fails the end check below.
    if (number.find_first_not_of("0123456789.") != std::string::npos) {
        return option;
    }
    char* end = nullptr;
    double percentage = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size() || percentage < 1 || percentage > 200.0001) {
        return option;
    }
    char rewritten[64];
    // With 8,000,000,000 bytes, "-Xmx50%" becomes "-Xmx4000m".
    std::snprintf(rewritten, sizeof rewritten, "-Xmx%0.0fm",
                  percentage / 100 * static_cast<double>(memoryBytes) / 1000000);
    return rewritten;
}

} // namespace ketrix
