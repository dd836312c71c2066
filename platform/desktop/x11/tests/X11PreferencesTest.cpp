/*
 * Checks which appearance and which stored defaults a separate probe process reports, given a
 * home, settings and a portal made up by the test. A test writes its files and starts the portal
 * first, then calls probe(), which launches the child with an environment pointing at them and
 * returns its output as a map for the EXPECTs. The temporary directory in root_ and the bus
 * address are the state these steps share. The last test works differently: it asks the fixture's
 * in-process desktop for search paths, and so changes the test process's own environment and puts
 * it back.
 */
#include "X11DesktopFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace platform::desktop::testing {
namespace {

namespace fs = std::filesystem;

// The preferences probe in a home of its own (given to it through the user database, which is
// where Java looks), with GNOME's interface settings in a key file and, when asked for, a
// settings portal on a session bus of the test's own.
class X11PreferencesTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in pattern with a unique suffix and creates the directory. The
    // passwd line carries the real user id, because the child still runs as that user: a lookup of
    // its own id, say 1000, then finds root_/home instead of the real home.
    void SetUp() override {
        char pattern[] = "/tmp/x11-preferences-XXXXXX";
        root_ = mkdtemp(pattern);
        fs::create_directories(home());
        std::ofstream(root_ / "passwd") << "tester:x:" << getuid() << ":" << getgid()
                                        << ":Tester:" << home().string() << ":/bin/sh\n";
        std::ofstream(root_ / "group") << "testers:x:" << getgid() << ":\n";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path home() const { return root_ / "home"; }
    // An empty node adds no directory, so the result is .userPrefs/prefs.xml, the root node's
    // file; "x11-preferences-probe" gives .userPrefs/x11-preferences-probe/prefs.xml.
    fs::path preferences(const std::string& node = "") const {
        return home() / ".java" / ".userPrefs" / node / "prefs.xml";
    }
    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Keys and values go in unescaped, so they must not contain quotes, ampersands or angle
    // brackets.
    static std::string entries(const std::map<std::string, std::string>& values) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                          "<!DOCTYPE map SYSTEM \"http://java.sun.com/dtd/preferences.dtd\">\n"
                          "<map MAP_XML_VERSION=\"1.0\">\n";
        for (const auto& [key, value] : values) {
            xml += "  <entry key=\"" + key + "\" value=\"" + value + "\"/>\n";
        }
        return xml + "</map>\n";
    }
    // Replaces the whole key file, so a second call in the same test leaves nothing of the first
    // one's settings. The path is where GLib's keyfile backend looks below XDG_CONFIG_HOME, which
    // probe() sets to root_/config.
    void setInterface(const std::string& lines) {
        write(root_ / "config" / "glib-2.0" / "settings" / "keyfile",
              "[org/gnome/desktop/interface]\n" + lines);
    }
    // Starts a session bus and a portal on it that answers `scheme`.
    void startPortal(int scheme, bool nested = false) {
        // The bus has to come first, since the portal can connect only once the address is known.
        // probe() later hands the same address to the child.
        bus_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address"},
            Environment{});
        auto address = bus_->lineStartingWith("unix:");
        ASSERT_TRUE(address);
        busAddress_ = *address;
        std::vector<std::string> command{FAKE_SETTINGS_PORTAL, std::to_string(scheme)};
        if (nested) {
            command.push_back("nested");
        }
        portal_ = std::make_unique<ChildProcess>(
            command, Environment{{"DBUS_SESSION_BUS_ADDRESS", busAddress_}});
        // The portal says this once it owns its name; probing earlier could find no portal and
        // fall back to the interface settings.
        ASSERT_EQ(portal_->nextLine(), "ready");
    }

    // The probe's lines, by their first word.
    std::map<std::string, std::string> probe(const std::vector<std::string>& keys = {}) {
        std::vector<std::string> command{PREFERENCES_PROBE};
        command.insert(command.end(), keys.begin(), keys.end());
        // A name with nullopt is removed from the child's environment. Without a portal the bus
        // address goes too, and XDG_RUNTIME_DIR always does, because D-Bus clients may look for a
        // bus there: otherwise the developer's own session could answer and decide the result.
        ChildProcess child(
            command,
            Environment{{"QUENTA_DESKTOP", "x11"},
                        {"DISPLAY", server.display()},
                        {"HOME", home().string()},
                        {"LD_PRELOAD", NSS_WRAPPER_LIBRARY},
                        {"NSS_WRAPPER_PASSWD", (root_ / "passwd").string()},
                        {"NSS_WRAPPER_GROUP", (root_ / "group").string()},
                        {"XDG_CONFIG_HOME", (root_ / "config").string()},
                        {"GSETTINGS_BACKEND", "keyfile"},
                        {"XDG_RUNTIME_DIR", std::nullopt},
                        {"DBUS_SESSION_BUS_ADDRESS",
                         busAddress_.empty() ? std::nullopt : std::optional(busAddress_)}});
        std::map<std::string, std::string> lines;
        // Splits at the first space: "AppKey 12abc 12" is stored as "12abc 12" under "AppKey".
        // Lines without a space are dropped, and a repeated first word keeps its last line.
        while (auto line = child.nextLine()) {
            auto space = line->find(' ');
            if (space != std::string::npos) {
                lines[line->substr(0, space)] = line->substr(space + 1);
            }
        }
        EXPECT_EQ(child.wait(), 0);
        return lines;
    }

    // Built with the fixture, before SetUp(), so its display is ready whenever probe() runs.
    XvfbServer server;

private:
    fs::path root_;
    // Members are destroyed in reverse order, so the portal ends before the bus it is connected
    // to.
    std::unique_ptr<ChildProcess> bus_, portal_;
    std::string busAddress_;
};

constexpr const char* aqua = "NSAppearanceNameAqua";
constexpr const char* darkAqua = "NSAppearanceNameDarkAqua";

TEST_F(X11PreferencesTest, WithoutAnySettingTheDesktopIsLight) {
    auto lines = probe({"AppleInterfaceStyle"});
    EXPECT_EQ(lines["system"], aqua);
    EXPECT_EQ(lines["AppleInterfaceStyle"], "- 0");
}

TEST_F(X11PreferencesTest, InterfaceSettingsGiveTheSchemeWithoutAPortal) {
    // A stated preference beats the theme: prefer-light stays light even with Adwaita-dark. Only
    // with 'default' does the theme's name decide.
    const std::vector<std::pair<std::string, const char*>> cases{
        {"color-scheme='prefer-dark'\n", darkAqua},
        {"color-scheme='prefer-light'\ngtk-theme='Adwaita-dark'\n", aqua},
        {"color-scheme='default'\ngtk-theme='Adwaita-dark'\n", darkAqua},
        {"color-scheme='default'\ngtk-theme='Adwaita'\n", aqua},
    };
    for (const auto& [settings, appearance] : cases) {
        SCOPED_TRACE(settings);
        setInterface(settings);
        auto lines = probe({"AppleInterfaceStyle"});
        EXPECT_EQ(lines["system"], appearance);
        // Compares pointers, not text. That works because the table's appearances are copies of
        // the same two constants.
        EXPECT_EQ(lines["AppleInterfaceStyle"], appearance == darkAqua ? "Dark 0" : "- 0");
    }
}

TEST_F(X11PreferencesTest, PortalComesBeforeTheInterfaceSettings) {
    setInterface("color-scheme='prefer-dark'\n");
    // The portal's 2 means light, so a light result shows that the dark key file was overruled.
    startPortal(2);
    EXPECT_EQ(probe()["system"], aqua);
}

TEST_F(X11PreferencesTest, PortalWithoutPreferenceLeavesItToTheInterfaceSettings) {
    setInterface("color-scheme='prefer-dark'\n");
    // 0 is the portal's "no preference", which must not be taken for light.
    startPortal(0);
    EXPECT_EQ(probe()["system"], darkAqua);
}

TEST_F(X11PreferencesTest, NestedPortalAnswerIsRead) {
    // No interface settings are written here, so dark can come only from the portal's 1 inside its
    // second variant.
    startPortal(1, true);
    EXPECT_EQ(probe()["system"], darkAqua);
}

TEST_F(X11PreferencesTest, ApplicationChoosesItsOwnAppearanceAndFollowsTheSystemAgain) {
    // Dark differs from the light result of an empty setup, so "unknown" and "followed" show that
    // the system's setting is in use and not a light fallback.
    setInterface("color-scheme='prefer-dark'\n");
    auto lines = probe();
    EXPECT_EQ(lines["forced"], "NSAppearanceNameVibrantDark");
    EXPECT_EQ(lines["unknown"], darkAqua);
    EXPECT_EQ(lines["followed"], darkAqua);
}

TEST_F(X11PreferencesTest, DefaultsAreTheApplicationsDomainOverTheGlobalOne) {
    // The root node's file serves as the global domain and the probe's own node as the
    // application's. "Shared" stands in both to show which one wins.
    write(preferences(),
          entries({{"GlobalKey", "7"}, {"Shared", "global"}, {"AppleInterfaceStyle", "Dark"}}));
    write(preferences("x11-preferences-probe"), entries({{"Shared", "app"}, {"AppKey", "12abc"}}));
    auto lines = probe({"GlobalKey", "Shared", "AppKey", "Missing", "AppleInterfaceStyle"});
    // The probe prints a key's string and then its integer reading: "12abc" gives 12 from its
    // leading digits, "app" gives 0, and a missing key gives a dash and 0.
    EXPECT_EQ(lines["GlobalKey"], "7 7");
    EXPECT_EQ(lines["Shared"], "app 0");
    EXPECT_EQ(lines["AppKey"], "12abc 12");
    EXPECT_EQ(lines["Missing"], "- 0");
    // The desktop, light here, decides the style, whatever a file says.
    EXPECT_EQ(lines["AppleInterfaceStyle"], "- 0");
}

TEST_F(X11PreferencesTest, CorruptPreferencesReadAsAbsentAndAreLeftAlone) {
    // The entry itself is well formed and only the closing tag is broken, so "- 0" below shows
    // that nothing is salvaged from a file that fails to parse. The application's file must still
    // be read.
    const std::string corrupt = "<map><entry key=\"GlobalKey\" value=\"7\"></mapp";
    write(preferences(), corrupt);
    write(preferences("x11-preferences-probe"), entries({{"AppKey", "hello"}}));
    auto lines = probe({"GlobalKey", "AppKey"});
    EXPECT_EQ(lines["GlobalKey"], "- 0");
    EXPECT_EQ(lines["AppKey"], "hello 0");
    // Reads the file back byte for byte, to show that the probe did not repair or overwrite it.
    std::ifstream file(preferences());
    std::stringstream kept;
    kept << file.rdbuf();
    EXPECT_EQ(kept.str(), corrupt);
}

TEST_F(X11DesktopTest, SearchPathsAreTheXdgFolders) {
    char pattern[] = "/tmp/x11-folders-XXXXXX";
    fs::path home = mkdtemp(pattern);
    // The variables belong to the whole test process, so their values are kept for later tests.
    // nullopt records one that was unset, which differs from one set to an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
        const char* value = std::getenv(variable);
        saved.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_DATA_DIRS", "/opt/share:/usr/share", 1);
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    constexpr unsigned user = 1, local = 2, all = 0xFFFF;
    constexpr int applications = 1, documents = 9, applicationSupport = 14;
    // The last argument asks for the home directory to be written out; with false the same folder
    // comes back as "~/Papers".
    EXPECT_EQ(desktop->searchPaths(documents, user, true),
              std::vector<std::string>{(home / "Papers").string()});
    EXPECT_EQ(desktop->searchPaths(documents, user, false), std::vector<std::string>{"~/Papers"});
    // The user's folder comes before the shared one, and of XDG_DATA_DIRS only the first entry,
    // /opt/share, is expected.
    EXPECT_EQ(desktop->searchPaths(applications, all, false),
              (std::vector<std::string>{"~/.local/share/applications", "/opt/share/applications"}));
    EXPECT_EQ(desktop->searchPaths(applicationSupport, local, true),
              std::vector<std::string>{"/opt/share"});
    // A folder with no counterpart in the asked domain, or an unknown folder number, gives an
    // empty list and not an error.
    EXPECT_TRUE(desktop->searchPaths(documents, local, true).empty());
    EXPECT_TRUE(desktop->searchPaths(999, all, true).empty());
    // The checks above are EXPECTs, which let the test go on after a failure, so the environment
    // is restored then as well.
    for (const auto& [variable, value] : saved) {
        value ? setenv(variable.c_str(), value->c_str(), 1) : unsetenv(variable.c_str());
    }
    fs::remove_all(home);
}

} // namespace
} // namespace platform::desktop::testing
