/*
 * Checks which path is given for a kind of folder in the user or the local domain. The answers
 * depend on HOME, the XDG variables and a user-dirs.dirs file, so the fixture points HOME at a
 * temporary folder and clears the variables; each test then sets what it needs before asking.
 */
#include "platform/foundation/StandardFolders.h"

#include "testsupport/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using platform::foundation::StandardFolders;
using Directory = StandardFolders::Directory;
using Domain = StandardFolders::Domain;

namespace {

class StandardFoldersTest : public testing::Test {
protected:
    void SetUp() override {
        home_ = folder_.path();
        setenv("HOME", home_.c_str(), 1);
        // Any of these inherited from the host would replace the defaults under test.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                     "XDG_STATE_HOME", "XDG_DATA_DIRS"}) {
            unsetenv(variable);
        }
    }

    // Joins strings rather than paths: rest starts with a slash, and the path operator would let
    // such an absolute operand replace home_.
    std::string home(const std::string& rest) { return home_.string() + rest; }

    testsupport::TemporaryFolder folder_{"standard-folders"};

    std::filesystem::path home_;
};

TEST_F(StandardFoldersTest, UserFoldersFollowXdgDefaults) {
    EXPECT_EQ(StandardFolders::firstPath(Directory::Library, Domain::User), home("/.local/share"));
    EXPECT_EQ(StandardFolders::firstPath(Directory::Caches, Domain::User), home("/.cache"));
    EXPECT_EQ(StandardFolders::firstPath(Directory::AutosavedInformation, Domain::User),
              home("/.local/state"));
    EXPECT_EQ(StandardFolders::firstPath(Directory::Applications, Domain::User),
              home("/.local/share/applications"));
    EXPECT_EQ(StandardFolders::firstPath(Directory::Movies, Domain::User), home("/Videos"));
    // The folder that holds all homes has no counterpart within one user's domain.
    EXPECT_FALSE(StandardFolders::firstPath(Directory::Users, Domain::User));
}

TEST_F(StandardFoldersTest, UserDirsFileAndBaseVariablesOverrideDefaults) {
    std::filesystem::create_directories(home_ / ".config");
    // The three entries cover the accepted and refused forms: $HOME is expanded, an absolute path
    // is taken as it stands, and a relative one is ignored, leaving Pictures at its default.
    std::ofstream(home_ / ".config" / "user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n"
           "XDG_DOWNLOAD_DIR=\"/srv/downloads\"\nXDG_PICTURES_DIR=\"relative\"\n";
    setenv("XDG_CACHE_HOME", "/var/tmp/cache", 1);
    // A relative value is ignored here too, so ApplicationSupport stays at the default below home.
    setenv("XDG_DATA_HOME", "not-absolute", 1);
    EXPECT_EQ(StandardFolders::firstPath(Directory::Music, Domain::User), home("/Musik"));
    EXPECT_EQ(StandardFolders::firstPath(Directory::Downloads, Domain::User), "/srv/downloads");
    EXPECT_EQ(StandardFolders::firstPath(Directory::Pictures, Domain::User), home("/Pictures"));
    EXPECT_EQ(StandardFolders::firstPath(Directory::Caches, Domain::User), "/var/tmp/cache");
    EXPECT_EQ(StandardFolders::firstPath(Directory::ApplicationSupport, Domain::User),
              home("/.local/share"));
}

TEST_F(StandardFoldersTest, LocalDomainUsesSystemFolders) {
    // The list is searched from the left, so its first entry, /opt/share, is the Library folder.
    setenv("XDG_DATA_DIRS", "/opt/share:/usr/share", 1);
    EXPECT_EQ(StandardFolders::firstPath(Directory::Library, Domain::Local), "/opt/share");
    EXPECT_EQ(StandardFolders::firstPath(Directory::Users, Domain::Local), "/home");
    EXPECT_EQ(StandardFolders::firstPath(Directory::Caches, Domain::Local), "/var/cache");
    // Documents belong to a user, so the local domain has no path for them.
    EXPECT_FALSE(StandardFolders::firstPath(Directory::Documents, Domain::Local));
}

} // namespace
