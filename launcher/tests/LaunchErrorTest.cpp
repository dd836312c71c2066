/*
 * Runs the launcher in bundles that are broken in one way or another and checks how it fails. A
 * test first damages the bundle or writes a faulty Info.plist, then starts the launcher through
 * the shared fixture and compares exit status and output with the expected text. The derived
 * fixture also takes away the Java-home locator, so that launches without a named runtime fail in
 * the search itself.
 */
#include "LauncherBundle.h"

namespace {

class LaunchError : public LauncherBundle {
protected:
    // The message must be the shipped text for the key (filled in), shown on standard error, and
    // the process must end with 1 without writing to standard output or the preferences.
    void expectLaunchError(const std::vector<std::string>& arguments, const std::string& message) {
        auto result = run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.standardError, message + "\n");
        EXPECT_EQ(result.standardOutput, "");
        // run() deletes the record before it starts the launcher, so a record found here could
        // only come from this launch.
        EXPECT_FALSE(record()) << "the runtime must not have been called";
        EXPECT_FALSE(std::filesystem::exists(home_ / ".java")) << "a failed launch stores nothing";
    }
};

TEST_F(LaunchError, MissingMainClassName) {
    writeInfo("<key>JVMRuntime</key><string>TestRuntime</string>");
    expectLaunchError({}, "The application names no main class: its Info.plist needs a "
                          "JVMMainClassName entry.");
}

TEST_F(LaunchError, BundlePathWithColon) {
    // The bundle is built anew under the other name, since makeBundle also points bundle_ at it
    // and writeInfo and run then work on that path. A colon separates class path entries, so a
    // folder with one in its path could not be listed there.
    std::filesystem::remove_all(bundle_);
    makeBundle(root_ / "Bad:Name.app");
    writeInfo(basicEntries());
    expectLaunchError({}, "The application cannot start from a folder whose path contains “:”. "
                          "Move it to another folder and start it again.");
}

TEST_F(LaunchError, MissingJavaFolderWithoutClassPath) {
    // basicEntries sets no JVMClassPath, so with this folder gone there is nothing to build a
    // class path from.
    std::filesystem::remove_all(bundle_ / "Contents" / "Java");
    writeInfo(basicEntries());
    expectLaunchError({}, "The application's Java folder (Contents/Java) is missing and its "
                          "Info.plist sets no JVMClassPath. Reinstall the application.");
}

TEST_F(LaunchError, NamedRuntimeThatDoesNotLoad) {
    writeInfo("<key>JVMRuntime</key><string>Missing</string>"
              "<key>JVMMainClassName</key><string>demo.Main</string>");
    expectLaunchError({}, "The Java runtime “Missing” could not be loaded. Reinstall the "
                          "application, or start it with -java and the path of a java executable.");
    // The path given with -java takes the place of the runtime named in Info.plist, and the
    // message then quotes that path.
    expectLaunchError({"-java", "/nonexistent/jdk/bin/java"},
                      "The Java runtime “/nonexistent/jdk/bin/java” could not be loaded. Reinstall "
                      "the application, or start it with -java and the path of a java executable.");
}

TEST_F(LaunchError, LibraryWithoutLaunchEntryPoint) {
    auto runtime = bundle_ / "Contents" / "PlugIns" / "Other" / "Contents" / "Home" / "lib";
    std::filesystem::create_directories(runtime);
    // The maths library is a genuine shared library, so loading it succeeds and the launch fails
    // at the missing entry point instead. It is copied under the name libjli.so so that the
    // launcher picks it up as the runtime's library.
    std::filesystem::copy_file("/lib/x86_64-linux-gnu/libm.so.6", runtime / "libjli.so");
    writeInfo("<key>JVMRuntime</key><string>Other</string>"
              "<key>JVMMainClassName</key><string>demo.Main</string>");
    auto result = run({"-verbose"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(
        result.standardOutput.find("Error launching JVM Runtime (Other) Relative Path: '" +
                                   (runtime.parent_path()).string() +
                                   "' (dylib: " + (runtime / "libjli.so").string() +
                                   ")\n  error: The Java runtime “Other” could not be loaded."),
        std::string::npos)
        << result.standardOutput;
}

// Without the Java-home locator next to the launcher, the system search finds nothing here.
class LaunchErrorWithoutSystemRuntime : public LaunchError {
protected:
    void SetUp() override {
        // The base fixture has to run first, because it creates the bundle and copies in the
        // java_home file removed on the next line.
        LaunchError::SetUp();
        std::filesystem::remove(bundle_ / "Contents" / "MacOS" / "java_home");
    }
};

TEST_F(LaunchErrorWithoutSystemRuntime, VersionedSearchReportsTheRequiredVersion) {
    // The wanted 1.6 is reported as 7, the lowest version accepted, and so is a missing
    // JVMVersion. JDKPreferred changes the wording to a JDK, and "11+" is shown as 11 or later.
    const std::tuple<std::string, std::string> cases[] = {
        {"<key>JVMVersion</key><string>1.6</string>",
         "This application needs Java 7 or later. Install a Java runtime of that version and "
         "start the application again."},
        {"<key>JVMVersion</key><string>11+</string><key>JDKPreferred</key><true/>",
         "This application needs a Java Development Kit (JDK) of version 11 or later. Install one "
         "and start the application again."},
        {"", "This application needs Java 7 or later. Install a Java runtime of that version and "
             "start the application again."},
    };
    for (const auto& [entries, message] : cases) {
        writeInfo("<key>JVMMainClassName</key><string>demo.Main</string>" + entries);
        expectLaunchError({}, message);
    }
}

TEST_F(LaunchErrorWithoutSystemRuntime, SearchSaysWhatItTried) {
    // With both preferences set neither counts, so the log must show the JRE search first and the
    // JDK search after it.
    writeInfo("<key>JVMMainClassName</key><string>demo.Main</string>"
              "<key>JVMVersion</key><string>1.6</string>"
              "<key>JREPreferred</key><true/><key>JDKPreferred</key><true/>");
    auto result = run({"-dbg"});
    EXPECT_EQ(result.status, 1);
    // The pieces are looked up one by one because the paths between them depend on the machine; a
    // piece with several lines also fixes the order of those lines.
    for (const char* line :
         {"Specifying both JRE- and JDK-preferred means neither is preferred\n",
          "Searching for a JRE.\nRequired JVM must be at least ver. 7.\nSearching for a Java 7\n",
          "JRE search exception: 'launch path not accessible: /Library/Internet Plug-Ins/",
          "No matching JRE found.\nJDK search exception: 'launch path not accessible: ",
          "No matching JDK found.\nNo matching JRE or JDK found.\n",
          "Java Runtime Dylib Path: '(null)'\nLaunchpath: (null)\n"}) {
        EXPECT_NE(result.standardOutput.find(line), std::string::npos) << line;
    }
}

TEST_F(LaunchErrorWithoutSystemRuntime, FaultyInfoPlistIsReportedNeverACrash) {
    for (const char* content : {"<plist><dict><key>JVMRuntime</key>", "\x00\x01garbage",
                                "bplist00\xff\xff\xff\xff\xff\xff\xff\xff"}) {
        std::ofstream(bundle_ / "Contents" / "Info.plist") << content;
        auto result = run({});
        EXPECT_EQ(result.status, 1) << content;
        // Two things are expected on standard error: a complaint that names Info.plist, and the
        // version message that an empty Info.plist would also lead to. The launcher therefore
        // carries on with no entries after reading fails.
        EXPECT_NE(result.standardError.find("Info.plist"), std::string::npos) << content;
        EXPECT_NE(result.standardError.find("needs Java 7 or later"), std::string::npos) << content;
    }
}

TEST_F(LaunchError, WithoutTextsTheKeyIsTheMessage) {
    // The message texts live in Resources, so without that folder the lookup falls back to the key
    // itself.
    std::filesystem::remove_all(bundle_ / "Contents" / "Resources");
    writeInfo("<key>JVMRuntime</key><string>TestRuntime</string>");
    expectLaunchError({}, "MainClassNameRequired");
}

TEST_F(LaunchError, WrongTypedKeysCountAsAbsent) {
    // The main class is given as an array where a string is expected, and the options as a string
    // where an array is expected. Neither may be converted; the launch ends with the same message
    // as when the main class is missing.
    writeInfo("<key>JVMRuntime</key><string>TestRuntime</string>"
              "<key>JVMMainClassName</key><array><string>demo.Main</string></array>"
              "<key>JVMOptions</key><string>-Xmx1g</string>");
    expectLaunchError({}, "The application names no main class: its Info.plist needs a "
                          "JVMMainClassName entry.");
}

} // namespace
