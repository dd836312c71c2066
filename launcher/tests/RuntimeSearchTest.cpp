#include "LauncherBundle.h"

namespace {

// A JDK of version 99 named by JAVA_HOME, newer than anything installed, whose libjli.so is the
// recording one: the system search must find it through the Java-home locator.
class RuntimeSearch : public LauncherBundle {
protected:
    void SetUp() override {
        LauncherBundle::SetUp();
        jdk_ = root_ / "java-99-test-amd64";
        std::filesystem::create_directories(jdk_ / "bin");
        std::ofstream(jdk_ / "bin" / "java") << "#!/bin/sh\n";
        std::filesystem::permissions(jdk_ / "bin" / "java", std::filesystem::perms::owner_all);
        std::ofstream(jdk_ / "release") << "JAVA_VERSION=\"99.0.1\"\n";
        addRuntimeLibrary(jdk_ / "lib");
        setenv("JAVA_HOME", jdk_.c_str(), 1);
    }

    std::filesystem::path jdk_;
};

TEST_F(RuntimeSearch, FindsTheNewestJdkThroughTheLocator) {
    writeInfo("<key>JVMMainClassName</key><string>demo.Main</string>"
              "<key>JVMVersion</key><string>17</string>");
    auto result = run({"-verbose", "-ipv6"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    EXPECT_EQ(afterSystemProperties(), (std::vector<std::string>{"demo.Main", "-verbose"}));
    for (const std::string& line : std::vector<std::string>{
             "Searching for a Java 17\n", "No matching JRE found.\n",
             "Found a Java 99.0.1 JDK\nLooks like major version 99\nJDK version qualifies\n",
             "Java Runtime Dylib Path: '" + (jdk_ / "lib" / "libjli.so").string() + "'\n"}) {
        EXPECT_NE(result.standardOutput.find(line), std::string::npos) << line;
    }
}

TEST_F(RuntimeSearch, TooOldOrNotAllowedJdkIsNotUsed) {
    const std::pair<std::string, std::string> cases[] = {
        {"<key>JVMVersion</key><string>100</string>", "No matching JDK found.\n"},
        {"<key>JVMVersion</key><string>17</string><key>JREPreferred</key><true/>",
         "A JRE is preferred; will not search for a JDK.\n"},
    };
    for (const auto& [entries, logLine] : cases) {
        writeInfo("<key>JVMMainClassName</key><string>demo.Main</string>" + entries);
        auto result = run({"-dbg"});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.standardOutput.find(logLine), std::string::npos) << logLine;
        EXPECT_NE(result.standardError.find("or later"), std::string::npos);
        EXPECT_FALSE(record());
    }
}

} // namespace
