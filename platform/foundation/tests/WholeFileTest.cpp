#include "platform/foundation/WholeFile.h"

#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace platform::foundation {
namespace {

TEST(WholeFile, ReadsEveryByteAndSaysWhyAReadFailed) {
    const testsupport::TemporaryFolder temporary("whole-file");
    const auto& folder = temporary.path();
    const std::string bytes = std::string("a\0b", 3) + std::string(200'000, 'x');
    temporary.write("data", bytes);

    std::error_code error;
    EXPECT_EQ(readWholeFile(folder / "data", error), bytes);
    EXPECT_FALSE(error);

    EXPECT_EQ(readWholeFile(folder / "missing", error), std::nullopt);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);

    // A folder opens but cannot be read: the read failing part way, not an empty file.
    EXPECT_EQ(readWholeFile(folder, error), std::nullopt);
    EXPECT_EQ(error, std::errc::is_a_directory);
}

} // namespace
} // namespace platform::foundation
