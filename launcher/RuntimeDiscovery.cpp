/*
 * Finds the launcher library of an installed Java runtime that is new enough. findJavaDylib tries
 * the plug-in JRE first, then a JDK, which comes from JAVA_HOME or else from the java_home
 * locator. Each search learns a version, reduces it to a major number and compares that with the
 * required one before it gives a path. An empty result means that the search found nothing
 * suitable, and exceptions from the programs it runs are logged and treated the same way.
 */
#include "launcher/RuntimeDiscovery.h"

#include "launcher/JavaVersion.h"
#include "launcher/Log.h"
#include "launcher/ReleaseFile.h"
#include "platform/appkit/Task.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ObjCException.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace ketrix {

using platform::appkit::Task;

namespace {

const std::string pluginJava =
    "/Library/Internet Plug-Ins/JavaAppletPlugin.plugin/Contents/Home/bin/java";
const std::string pluginLibrary =
    "/Library/Internet Plug-Ins/JavaAppletPlugin.plugin/Contents/Home/lib/jli/libjli.so";
constexpr int minimumMajorVersion = 7;

// The platform's places first, then the other layouts Linux runtimes use.
constexpr const char* libraryCandidates[] = {
    "jre/lib/jli/libjli.so",
    "lib/jli/libjli.so",
    "lib/libjli.so",
    "jre/lib/amd64/jli/libjli.so",
};

// Needed because a program's printed path ends in a newline, which would spoil the file paths
// built from it. The cast matters since isspace is undefined for negative char values.
std::string trimmedOfWhitespace(std::string_view text) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Reads the version out of a JDK folder name, up to the next slash or the end of the text.
// "/opt/jdk1.8.0_202/jre" gives "1.8.0_202", because only "jdk" is skipped, while
// "/opt/jdk-21.0.1/lib" gives "21.0.1". Other folder names give nothing.
std::optional<std::string> versionFromHomePath(const std::string& path) {
    std::size_t start = std::string::npos;
    if (auto old = path.find("jdk1."); old != std::string::npos) {
        start = old + 3;
    } else if (auto modern = path.find("jdk-"); modern != std::string::npos) {
        start = modern + 4;
    }
    if (start == std::string::npos) {
        return std::nullopt;
    }
    return path.substr(start, path.find('/', start) - start);
}

std::string javaHomeLocator() {
    return (platform::foundation::Bundle::executableDirectory() / "java_home").string();
}

} // namespace

// Applies the same lower limit as findJavaDylib, so that an error message names the version that
// was really searched for. Change the two together.
int requiredMajorVersion(const std::optional<std::string>& version) {
    return std::max(extractMajorVersion(version), minimumMajorVersion);
}

int jdkMajorVersion(const std::string& locatorOutput, std::optional<std::string>& versionText) {
    auto home = trimmedOfWhitespace(locatorOutput);
    // Only an absolute path is taken as a home; other output, such as an error text, skips the
    // release file.
    versionText = home.starts_with('/') ? releaseJavaVersion(home) : std::nullopt;
    if (!versionText) {
        versionText = versionFromHomePath(locatorOutput);
    }
    return extractMajorVersion(versionText);
}

std::optional<std::string> runtimeLibraryInHome(const std::string& home) {
    for (const char* candidate : libraryCandidates) {
        auto path = home + "/" + candidate;
        std::error_code error;
        // The error_code overloads do not throw: a path that cannot be examined counts as absent,
        // and the next candidate is tried.
        if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error)) {
            return path;
        }
    }
    return std::nullopt;
}

// Runs the JRE search unless a JDK is preferred, then the JDK search unless a JRE is preferred.
// With both flags set neither would run, which is why chooseRuntime clears such a pair beforehand.
std::optional<std::string> findJavaDylib(const std::optional<std::string>& version,
                                         bool jrePreferred, bool jdkPreferred, bool debugging) {
    Log("Searching for a JRE.");
    int required = extractMajorVersion(version);
    if (required < minimumMajorVersion) {
        Log("Required JVM must be at least ver. 7.");
        required = minimumMajorVersion;
    }
    Log("Searching for a Java " + std::to_string(required));
    if (jdkPreferred) {
        Log("A JDK is preferred; will not search for a JRE.");
    } else if (auto library = findJREDylib(required, debugging)) {
        return library;
    } else {
        Log("No matching JRE found.");
    }
    if (jrePreferred) {
        Log("A JRE is preferred; will not search for a JDK.");
    } else if (auto library = findJDKDylib(required, debugging)) {
        return library;
    } else {
        Log("No matching JDK found.");
    }
    Log("No matching JRE or JDK found.");
    return std::nullopt;
}

std::optional<std::string> javaHomeDylib(int requiredVersion, bool /*debugging*/) {
    const char* javaHome = std::getenv("JAVA_HOME");
    // A relative or empty JAVA_HOME is ignored, and the search moves on to the locator.
    if (javaHome == nullptr || *javaHome != '/') {
        return std::nullopt;
    }
    std::optional<std::string> version;
    int major = jdkMajorVersion(javaHome, version);
    Log(std::string("JAVA_HOME: '") + javaHome + "'");
    Log("Found a Java " + describe(version) + " JDK");
    Log("Looks like major version " + std::to_string(major));
    if (major < requiredVersion) {
        return std::nullopt;
    }
    // A new enough home without a launcher library also gives nothing, so findJDKDylib still asks
    // the locator.
    auto library = runtimeLibraryInHome(javaHome);
    if (library) {
        Log("JDK version qualifies");
    }
    return library;
}

// Starts the plug-in's java program and reads the version it reports, since the JRE is judged by
// that output and not by its path.
std::optional<std::string> findJREDylib(int requiredVersion, bool /*debugging*/) {
    Log("Searching for a JRE.");
    try {
        auto termination = Task::run(pluginJava, {"-version"});
        const std::string marker = "java version \"";
        int major = 0;
        // "java -version" writes to standard error. From a line such as java version "1.8.0_202"
        // the text between the quotes is taken; without the marker major stays 0 and fails any
        // requirement of 7 or more.
        if (auto at = termination.standardError.find(marker); at != std::string::npos) {
            auto start = at + marker.size();
            auto version = termination.standardError.substr(
                start, termination.standardError.find('"', start) - start);
            major = extractMajorVersion(version);
            Log("Found a Java " + version + " JRE");
            Log("Looks like major version " + std::to_string(major));
        }
        if (major >= requiredVersion) {
            Log("JRE version qualifies");
            return pluginLibrary;
        }
    } catch (const platform::ObjCException& exception) {
        // A failed start only means that there is no JRE here, so findJavaDylib can go on to the
        // JDK search.
        Log("JRE search exception: '" + exception.reason() + "'");
    }
    return std::nullopt;
}

std::optional<std::string> findJDKDylib(int requiredVersion, bool debugging) {
    if (auto library = javaHomeDylib(requiredVersion, debugging)) {
        return library;
    }
    try {
        // The locator is asked only for the general minimum; a higher requirement is checked
        // against the version of the home it prints.
        auto termination = Task::run(javaHomeLocator(), {"-v", "1.7+"});
        // This word on standard error is taken as the locator's report that it has no match, so
        // its standard output is not read.
        if (termination.standardError.find("Unable") != std::string::npos) {
            Log("No matching JDK found.");
            return std::nullopt;
        }
        std::optional<std::string> version;
        int major = jdkMajorVersion(termination.standardOutput, version);
        Log("Found a Java " + describe(version) + " JDK");
        Log("Looks like major version " + std::to_string(major));
        if (major >= requiredVersion) {
            Log("JDK version qualifies");
            auto home = trimmedOfWhitespace(termination.standardOutput);
            // When no candidate exists the first one is returned anyway, so the log and a later
            // load error show a path inside the JDK that was chosen.
            return runtimeLibraryInHome(home).value_or(home + "/" + libraryCandidates[0]);
        }
    } catch (const platform::ObjCException& exception) {
        Log("JDK search exception: '" + exception.reason() + "'");
    }
    return std::nullopt;
}

} // namespace ketrix
