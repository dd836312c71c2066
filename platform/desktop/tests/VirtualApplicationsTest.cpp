/*
 * Covers what the virtual desktop reports about applications, appearance and accessibility trust,
 * and two helpers beside it: the standard folder lookup and the typed reads of user defaults.
 * Application data comes partly from the scene and partly from the real test process, which the
 * desktop adds to its list. The defaults reads are driven by a table in which each row gives one
 * key and the result expected from each of four readers.
 */
#include "DesktopFixture.h"
#include "platform/desktop/virtual/StandardFolders.h"

#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using namespace platform::desktop;
using namespace platform::desktop::testing;

TEST(VirtualApplications, SceneApplicationsAndThisProcessAreRunning) {
    SampleDesktop sample;
    auto all = sample.desktop->runningApplications();
    // Two applications from the scene, followed by this process in last place.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].bundleIdentifier, "com.example.notebook");
    EXPECT_EQ(all[1].launchDate, 1765875601.5);
    EXPECT_TRUE(all[1].hidden);
    EXPECT_EQ(all[2].pid, getpid());

    // Lookup by pid yields an optional, but lookup by bundle identifier yields a list, so no match
    // is an empty list there.
    EXPECT_EQ(sample.desktop->runningApplication(clockPid)->localizedName, "Clock");
    EXPECT_FALSE(sample.desktop->runningApplication(4242).has_value());
    EXPECT_EQ(sample.desktop->runningApplications("com.example.clock").size(), 1u);
    EXPECT_TRUE(sample.desktop->runningApplications("com.example.none").empty());
}

TEST(VirtualApplications, CurrentApplicationIsThisProcess) {
    SampleDesktop sample;
    RunningApplication self = sample.desktop->currentApplication();
    EXPECT_EQ(self.pid, getpid());
    ASSERT_TRUE(self.executableURL.has_value());
    EXPECT_EQ(*self.executableURL, "file://" + *sample.desktop->executablePath(getpid()));
    ASSERT_TRUE(self.launchDate.has_value());
    // time() drops the fraction of a second, so a launch at 10.9 may be compared with 10; adding 1
    // keeps that case within the limit.
    EXPECT_LE(*self.launchDate, static_cast<double>(time(nullptr)) + 1);
}

TEST(VirtualApplications, ExecutablePathComesFromTheKernel) {
    SampleDesktop sample;
    EXPECT_FALSE(sample.desktop->executablePath(-1).has_value());
    // A pid so high that no process is expected to have it; the lookup reports no path instead of
    // an empty one.
    EXPECT_FALSE(sample.desktop->executablePath(0x7FFFFFF0).has_value());
    auto path = sample.desktop->executablePath(getpid());
    ASSERT_TRUE(path.has_value());
    EXPECT_NE(path->find("platform_desktop_tests"), std::string::npos);
}

TEST(VirtualApplications, AppearanceFollowsTheSystemUnlessAKnownOneIsSet) {
    SampleDesktop sample;
    Desktop& desktop = *sample.desktop;
    EXPECT_EQ(desktop.effectiveAppearanceName(), "NSAppearanceNameDarkAqua");
    desktop.setAppearanceNamed("NSAppearanceNameAqua");
    EXPECT_EQ(desktop.effectiveAppearanceName(), "NSAppearanceNameAqua");
    // An unknown name does not keep the earlier choice: it clears it, and the system's dark
    // appearance shows again.
    desktop.setAppearanceNamed("NoSuchAppearance");
    EXPECT_EQ(desktop.effectiveAppearanceName(), "NSAppearanceNameDarkAqua");
    desktop.setAppearanceNamed("NSAppearanceNameAqua");
    desktop.setAppearanceNamed(std::nullopt);
    EXPECT_EQ(desktop.effectiveAppearanceName(), "NSAppearanceNameDarkAqua");
}

TEST(VirtualApplications, TrustAndPrompting) {
    VirtualDesktop untrusted(parseScene(R"({"permissions": {"accessibility": false}})"));
    EXPECT_FALSE(untrusted.isProcessTrusted(false));
    EXPECT_EQ(untrusted.trustPrompts(), 0);
    // Asking with a prompt is counted but does not grant trust. The call without a prompt above
    // left the count at 0.
    EXPECT_FALSE(untrusted.isProcessTrusted(true));
    EXPECT_EQ(untrusted.trustPrompts(), 1);
    SampleDesktop sample;
    EXPECT_TRUE(sample.desktop->isProcessTrusted(true));
}

TEST(StandardFolders, DomainsInPlatformOrderWithOrWithoutTilde) {
    // The mask selects the domains. With all 16 low bits set, four folders come back, starting
    // with the user's, and without expansion that one keeps its tilde.
    EXPECT_EQ(standardFolders(14, 0xFFFF, false, "/Users/t"),
              (std::vector<std::string>{
                  "~/Library/Application Support", "/Library/Application Support",
                  "/Network/Library/Application Support", "/System/Library/Application Support"}));
    // Mask 1 selects the user's domain alone, and the tilde is replaced by the given home folder.
    EXPECT_EQ(standardFolders(9, 1, true, "/Users/t"),
              std::vector<std::string>{"/Users/t/Documents"});
    // Mask 2 selects a domain that has no such folder, and an unknown folder number matches
    // nothing; both give an empty list and no error.
    EXPECT_TRUE(standardFolders(9, 2, true, "/Users/t").empty());
    EXPECT_TRUE(standardFolders(999, 0xFFFF, true, "/Users/t").empty());
}

// One stored key with the result expected from each reader, so that a row shows how a single value
// converts to text, flag, integer and real.
struct DefaultsCase {
    const char* key;
    std::optional<std::string> text;
    bool flag;
    std::int64_t integer;
    double real;
};

// GoogleTest finds this function by its argument's namespace and uses it to name the failing key
// instead of dumping the struct's bytes.
void PrintTo(const DefaultsCase& c, std::ostream* out) {
    *out << c.key;
}

class UserDefaultsReads : public ::testing::TestWithParam<DefaultsCase> {};

TEST_P(UserDefaultsReads, ConvertLikeThePlatform) {
    UserDefaults defaults = userDefaultsOf(ValueDictionary{{{"text", "Dark"},
                                                            {"numberText", " 42.5abc"},
                                                            {"yes", "YES"},
                                                            {"integer", std::int64_t{7}},
                                                            {"real", 1.5},
                                                            {"on", true},
                                                            {"huge", 9.5e18},
                                                            {"hugeBelow", -9.5e18},
                                                            {"list", ValueArray{}}}});
    const DefaultsCase& c = GetParam();
    EXPECT_EQ(defaults.stringForKey(c.key), c.text);
    EXPECT_EQ(defaults.boolForKey(c.key), c.flag);
    EXPECT_EQ(defaults.integerForKey(c.key), c.integer);
    EXPECT_EQ(defaults.doubleForKey(c.key), c.real);
}

// Text converts by its leading number: " 42.5abc" skips the space and stops at the letter, giving
// 42.5, and 42 as an integer. "YES" is true as a flag but 0 as a number. A missing key and a list
// read as no text, false and zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDefaultsReads,
    ::testing::Values(
        DefaultsCase{"missing", std::nullopt, false, 0, 0},
        DefaultsCase{"text", "Dark", false, 0, 0},
        DefaultsCase{"numberText", " 42.5abc", true, 42, 42.5},
        DefaultsCase{"yes", "YES", true, 0, 0}, DefaultsCase{"integer", "7", true, 7, 7},
        DefaultsCase{"real", "1.5", true, 1, 1.5}, DefaultsCase{"on", "1", true, 1, 1},
        // Beyond the 64-bit range the integer stops at its end.
        DefaultsCase{"huge", "9.5e+18", true, std::numeric_limits<std::int64_t>::max(), 9.5e18},
        DefaultsCase{"hugeBelow", "-9.5e+18", true, std::numeric_limits<std::int64_t>::min(),
                     -9.5e18},
        DefaultsCase{"list", std::nullopt, false, 0, 0}));
