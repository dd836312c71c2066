#include "platform/foundation/WholeFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

namespace platform::foundation {
namespace {

TEST(WholeFile, ReadsEveryByteAndSaysWhyAReadFailed) {
    char pattern[] = "/tmp/whole-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
    const std::filesystem::path folder = pattern;
    const std::string bytes = std::string("a\0b", 3) + std::string(200'000, 'x');
    std::ofstream(folder / "data", std::ios::binary) << bytes;

    std::error_code error;
    EXPECT_EQ(readWholeFile(folder / "data", error), bytes);
    EXPECT_FALSE(error);

    EXPECT_EQ(readWholeFile(folder / "missing", error), std::nullopt);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);

    // A folder opens but cannot be read: the read failing part way, not an empty file.
    EXPECT_EQ(readWholeFile(folder, error), std::nullopt);
    EXPECT_EQ(error, std::errc::is_a_directory);

    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace platform::foundation
