#include "launcher/javahome/JavaHomeLocator.h"

#include "testsupport/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using ketrix::JavaHomeLocator;

namespace {

class JavaHomeLocatorTest : public testing::Test {
protected:
    void SetUp() override { root_ = folder_.path(); }

    // With no version the release file is left out; with executable false, bin/java keeps the mode
    // the stream gave it, which has no execute bit.
    std::filesystem::path home(const std::string& name, const std::optional<std::string>& version,
                               bool executable = true) {
        auto path = root_ / name;
        std::filesystem::create_directories(path / "bin");
        std::ofstream(path / "bin" / "java") << "#!/bin/sh\n";
        if (executable) {
            std::filesystem::permissions(path / "bin" / "java", std::filesystem::perms::owner_all);
        }
        if (version) {
            std::ofstream(path / "release") << "JAVA_VERSION=\"" << *version << "\"\n";
        }
        return path;
    }

    testsupport::TemporaryFolder folder_{"java-homes"};

    std::filesystem::path root_;
};

TEST_F(JavaHomeLocatorTest, AnswersTheNewestHomeMatchingTheRequest) {
    // The home claiming version 99 would win every open-ended request if a java that cannot be run
    // counted. For "17", 17.0.15 must beat 17.0.9, which a comparison as text would reverse.
    JavaHomeLocator locator({home("java-8", "1.8.0_402"), home("java-17", "17.0.9"),
                             home("java-17-newer", "17.0.15"), home("java-21", "21.0.1"),
                             home("no-release", std::nullopt), home("not-runnable", "99", false),
                             root_ / "missing"});
    const std::pair<const char*, const char*> cases[] = {
        {"1.7+", "java-21"}, {"", "java-21"},    {"17", "java-17-newer"},
        {"1.8", "java-8"},   {"11+", "java-21"}, {"9+", "java-21"},
    };
    for (const auto& [request, name] : cases) {
        auto found = locator.newestMatching(request);
        ASSERT_TRUE(found) << request;
        EXPECT_EQ(found->path, std::filesystem::canonical(root_ / name)) << request;
    }
    EXPECT_FALSE(locator.newestMatching("22+"));
    // Without a plus sign the major version must match exactly, so 17 and 21 do not satisfy "11".
    EXPECT_FALSE(locator.newestMatching("11"));
}

TEST_F(JavaHomeLocatorTest, SameHomeReachedTwiceCountsOnce) {
    auto real = home("jdk", "17.0.1");
    std::filesystem::create_directory_symlink(real, root_ / "alias");
    JavaHomeLocator locator({real, root_ / "alias"});
    EXPECT_EQ(locator.newestMatching("17")->path, std::filesystem::canonical(real));
}

} // namespace
