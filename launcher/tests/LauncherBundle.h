#pragma once

#include "platform/appkit/Task.h"
#include "testsupport/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

// A throw-away application bundle in a temporary folder ("Test App.app") holding copies of the
// built launcher and Java-home locator, the shipped launch-error texts and a runtime plug-in
// "TestRuntime" whose libjli.so records the vector it receives. HOME and the user database's entry
// of the current user (answered by nss_wrapper from a passwd file of the test's own) point into
// the folder, so preferences and standard folders are the test's own.
class LauncherBundle : public testing::Test {
protected:
    struct Run {
        int status = 0;
        std::string standardOutput;
        std::string standardError;
    };

    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "/usr/bin:/bin";
        root_ = folder_.path();
        makeBundle(root_ / "Test App.app");
        home_ = root_ / "home";
        std::filesystem::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
        writeUserDatabase(home_.string());
        std::ofstream(root_ / "group") << "users:x:" << getgid() << ":\n";
        setenv("LD_PRELOAD", KETRIX_NSS_WRAPPER, 1);
        setenv("NSS_WRAPPER_PASSWD", (root_ / "passwd").c_str(), 1);
        setenv("NSS_WRAPPER_GROUP", (root_ / "group").c_str(), 1);
        setenv("LANG", "C.UTF-8", 1); // the JVM decodes arguments by the locale
        setenv("KETRIX_TEST_RECORD", recordPath().c_str(), 1);
        for (const char* variable :
             {"DISPLAY", "WAYLAND_DISPLAY", "KETRIX_DEBUG", "KETRIX_LAUNCHED", "LC_ALL",
              "LC_MESSAGES", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
              "XDG_DATA_DIRS", "JAVA_HOME", "KETRIX_TEST_REEXEC", "KETRIX_TEST_REEXECUTED",
              "KETRIX_TEST_RESULT", "LD_LIBRARY_PATH"}) {
            unsetenv(variable);
        }
    }

    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        for (const char* variable : {"LD_PRELOAD", "NSS_WRAPPER_PASSWD", "NSS_WRAPPER_GROUP"}) {
            unsetenv(variable);
        }
    }

    // The launched programs' user database: the current user with this home folder, or no
    // entry for the current user at all.
    void writeUserDatabase(const std::optional<std::string>& homeFolder) {
        std::ofstream passwd(root_ / "passwd");
        passwd << "other:x:" << getuid() + 1 << ":" << getgid() << "::/nonexistent:/bin/sh\n";
        if (homeFolder) {
            passwd << "tester:x:" << getuid() << ":" << getgid() << "::" << *homeFolder
                   << ":/bin/sh\n";
        }
    }

    void makeBundle(const std::filesystem::path& bundle) {
        bundle_ = bundle;
        auto contents = bundle_ / "Contents";
        std::filesystem::create_directories(contents / "MacOS");
        std::filesystem::create_directories(contents / "Java");
        std::filesystem::create_directories(contents / "Resources" / "en.lproj");
        std::filesystem::copy_file(KETRIX_EXECUTABLE, executable());
        std::filesystem::copy_file(KETRIX_JAVA_HOME_LOCATOR, contents / "MacOS" / "java_home");
        std::filesystem::copy_file(KETRIX_STRINGS,
                                   contents / "Resources" / "en.lproj" / "Localizable.strings");
        addRuntimeLibrary(contents / "PlugIns" / "TestRuntime" / "Contents" / "Home" / "lib");
    }

    static void addRuntimeLibrary(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(KETRIX_TEST_JLI, folder / "libjli.so");
    }

    // Writes Info.plist with these entries (XML inside <dict>).
    void writeInfo(const std::string& entries) {
        std::ofstream(bundle_ / "Contents" / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
            << entries << "\n</dict></plist>\n";
    }

    static std::string basicEntries() {
        return "<key>CFBundleName</key><string>Test App</string>"
               "<key>CFBundleIdentifier</key><string>com.example.testapp</string>"
               "<key>JVMRuntime</key><string>TestRuntime</string>"
               "<key>JVMMainClassName</key><string>demo.Main</string>";
    }

    void writePreferences(const std::string& nodeFolder, const std::string& entries) {
        auto folder = home_ / ".java" / ".userPrefs" / nodeFolder;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "prefs.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            << "<map MAP_XML_VERSION=\"1.0\">\n"
                                            << entries << "</map>\n";
    }

    Run run(const std::vector<std::string>& arguments) {
        std::filesystem::remove(recordPath());
        auto termination = platform::appkit::Task::run(executable().string(), arguments);
        return {termination.status, termination.standardOutput, termination.standardError};
    }

    std::optional<nlohmann::json> record() const {
        std::ifstream stream(recordPath());
        if (!stream) {
            return std::nullopt;
        }
        return nlohmann::json::parse(stream);
    }

    std::vector<std::string> recordedVector() const {
        auto recorded = record();
        return recorded ? (*recorded)["argv"].get<std::vector<std::string>>()
                        : std::vector<std::string>{};
    }

    // The part of the recorded vector after the system properties (which end with -DDarkMode
    // when no display is reachable).
    std::vector<std::string> afterSystemProperties() const {
        auto vector = recordedVector();
        auto last = std::find_if(vector.begin(), vector.end(), [](const std::string& entry) {
            return entry.starts_with("-DDarkMode=");
        });
        return last == vector.end() ? std::vector<std::string>{}
                                    : std::vector<std::string>(last + 1, vector.end());
    }

    std::filesystem::path executable() const { return bundle_ / "Contents" / "MacOS" / "ketrix"; }
    std::filesystem::path recordPath() const { return root_ / "record.json"; }

    testsupport::TemporaryFolder folder_{"ketrix-launch"};

    std::filesystem::path root_;
    std::filesystem::path bundle_;
    std::filesystem::path home_;
    std::string savedPath_;
};
