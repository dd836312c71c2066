/*
 * Checks how a percentage in an -Xmx option becomes a size in megabytes, and that the machine's
 * memory can be read.
 */
#include "launcher/MemoryOption.h"

#include <gtest/gtest.h>

namespace {

TEST(RewriteMemoryPercentage, TurnsPercentagesWithinRangeIntoMegabytes) {
    const std::uint64_t memory = 16'000'000'000;
    // A megabyte is 1,000,000 bytes here: 12.5% of 16,000,000,000 is 2,000,000,000, hence 2000m.
    // 200.0001% comes to 32000.016 and loses its fraction, while 200.01% is left unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"-Xmx50%", "-Xmx8000m"},       {"-Xmx0.5%", "-Xmx0.5%"},   {"-Xmx300%", "-Xmx300%"},
        {"-Xmx1%", "-Xmx160m"},         {"-Xmx200%", "-Xmx32000m"}, {"-Xmx200.0001%", "-Xmx32000m"},
        {"-Xmx200.01%", "-Xmx200.01%"}, {"-Xmx12.5%", "-Xmx2000m"}, {"-Xmx%", "-Xmx%"},
        {"-Xmx5x%", "-Xmx5x%"},         {"-Xmx1g", "-Xmx1g"},       {"-Xms50%", "-Xms50%"},
        {"-Xmx1.2.3%", "-Xmx1.2.3%"},
    };
    for (const auto& [option, rewritten] : cases) {
        EXPECT_EQ(ketrix::rewriteMemoryPercentage(option, memory), rewritten) << option;
    }
}

TEST(RewriteMemoryPercentage, UnknownMemoryLeavesTheOption) {
    EXPECT_EQ(ketrix::rewriteMemoryPercentage("-Xmx50%", 0), "-Xmx50%");
}

TEST(GetRamSize, ReportsThisMachinesMemory) {
    EXPECT_GT(ketrix::get_ram_size(), 64'000'000u);
}

} // namespace
