/*
 * Checks how a Java version is worked out from text, from the path of a home and from its release
 * file. The cases are tables of input and expected result, and the file-based ones write a real
 * release file into a temporary folder. A major version of 0 stands for a version that could not
 * be read.
 */
#include "launcher/JavaVersion.h"

#include "launcher/ReleaseFile.h"
#include "launcher/RuntimeDiscovery.h"
#include "testsupport/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(ExtractMajorVersion, ReadsOldAndNewNumbering) {
    // A leading "1." is skipped, so 1.8.0_202 gives 8 and "1.7+" gives 7; "1." has nothing after
    // it and gives 0.
    const std::pair<std::optional<std::string>, int> cases[] = {
        {"1.8.0_202", 8},  {"11.0.2", 11},     {"17+", 17}, {"9", 9},  {"no digits", 0},
        {std::nullopt, 0}, {"\"21.0.1\"", 21}, {"1.7+", 7}, {"1.", 0},
    };
    for (const auto& [text, major] : cases) {
        EXPECT_EQ(ketrix::extractMajorVersion(text), major) << text.value_or("(none)");
    }
    EXPECT_GT(ketrix::extractMajorVersion(std::string(40, '9')), 0) << "must not overflow";
}

TEST(RequiredMajorVersion, IsAtLeastSeven) {
    // "1.6" reads as 6 and is raised to the minimum of 7; a missing requirement gets the same
    // minimum.
    EXPECT_EQ(ketrix::requiredMajorVersion(std::string("1.6")), 7);
    EXPECT_EQ(ketrix::requiredMajorVersion(std::nullopt), 7);
    EXPECT_EQ(ketrix::requiredMajorVersion(std::string("17")), 17);
}

TEST(JdkMajorVersion, ReadsTheHomePathWhenThereIsNoReleaseFile) {
    // The paths do not exist, so there is no release file to consult. The text keeps what follows
    // "jdk", even the .jdk suffix, while the number still comes out as 8.
    const std::tuple<std::string, std::optional<std::string>, int> cases[] = {
        {"/nonexistent/jdk-21.0.1/Contents/Home\n", "21.0.1", 21},
        {"/nonexistent/jdk1.8.0_202.jdk/Contents/Home\n", "1.8.0_202.jdk", 8},
        {"/nonexistent/zulu17/home\n", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const auto& [output, text, major] : cases) {
        std::optional<std::string> versionText;
        EXPECT_EQ(ketrix::jdkMajorVersion(output, versionText), major) << output;
        EXPECT_EQ(versionText, text) << output;
    }
}

TEST(JdkMajorVersion, PrefersTheReleaseFileOfTheHome) {
    const testsupport::TemporaryFolder folder("jdk-1.8");
    const auto& home = folder.path();
    folder.write("release", "IMPLEMENTOR=\"Test\"\nJAVA_VERSION=\"25.0.3\"\n");
    std::optional<std::string> versionText;
    // The path ends in a newline, which has to be dropped before the release file below it can be
    // found.
    EXPECT_EQ(ketrix::jdkMajorVersion(home.string() + "\n", versionText), 25);
    EXPECT_EQ(versionText, "25.0.3");
}

TEST(ReleaseJavaVersion, ReadsTheValueQuotedOrNot) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"IMPLEMENTOR=\"Test\"\nJAVA_VERSION=\"21.0.1\"\n", "21.0.1"},
        {"JAVA_VERSION=17.0.9\n", "17.0.9"},
        {"JAVA_VERSION=\"11.0.2\"\r\nOS_NAME=\"Linux\"\r\n", "11.0.2"},
        {"JAVA_VERSION=\"1.8.0_402\"", "1.8.0_402"},
        {"JAVA_RUNTIME_VERSION=\"17\"\n", std::nullopt},
        {"", std::nullopt},
    };
    const testsupport::TemporaryFolder home("release");
    for (const auto& [contents, version] : cases) {
        home.write("release", contents);
        EXPECT_EQ(ketrix::releaseJavaVersion(home.path()), version) << contents;
    }
    // A missing file gives the same answer as a file without the JAVA_VERSION key.
    std::filesystem::remove(home.path() / "release");
    EXPECT_EQ(ketrix::releaseJavaVersion(home.path()), std::nullopt);
}

} // namespace
