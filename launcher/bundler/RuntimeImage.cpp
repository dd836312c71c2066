/*
 * Puts a Java runtime into the bundle in one of two ways: copy duplicates an existing one, while
 * link asks jdeps which modules the jars need and has jlink build a runtime of just those. findJdk
 * supplies the JDK for link, which does not check it again. The tools run through runProgram,
 * whose output is used as text.
 */
#include "launcher/bundler/RuntimeImage.h"

#include "launcher/bundler/BundleError.h"
#include "launcher/bundler/Subprocess.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace ketrix::bundler {

namespace fs = std::filesystem;

namespace {

// Where ketrix looks for the runtime's launcher library.
bool hasLauncherLibrary(const fs::path& home) {
    // One match is enough; the paths are relative to the Java home.
    for (const char* candidate : {"lib/jli/libjli.so", "lib/libjli.so", "jre/lib/jli/libjli.so"}) {
        std::error_code error;
        if (fs::is_regular_file(home / candidate, error)) {
            return true;
        }
    }
    return false;
}

// Both tools are required because link runs both; a runtime without development tools fails here.
bool isJdk(const fs::path& home) {
    std::error_code error;
    return fs::is_regular_file(home / "bin" / "jlink", error) &&
           fs::is_regular_file(home / "bin" / "jdeps", error);
}

std::string trimmed(std::string text) {
    const auto end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    // For blank text the erase leaves nothing and the search returns npos; min turns that into 0,
    // as substr would throw on it. "java.base\n" gives "java.base".
    return text.substr(std::min(text.size(), text.find_first_not_of(" \t\r\n")));
}

} // namespace

void RuntimeImage::copy(const fs::path& javaHome, const fs::path& home) {
    if (!hasLauncherLibrary(javaHome)) {
        throw BundleError("--runtime " + javaHome.string() +
                          " is not a Java runtime: it has no lib/libjli.so or lib/jli/libjli.so");
    }
    fs::create_directories(home);
    // Debian's runtimes link folders such as conf/ to /etc: their contents belong in the copy.
    for (auto it = fs::recursive_directory_iterator(
             javaHome, fs::directory_options::follow_directory_symlink);
         it != fs::end(it); ++it) {
        // Rebuilds the same layout below home: /opt/jre/lib/modules goes to lib/modules there.
        const auto target = home / it->path().lexically_relative(javaHome);
        std::error_code error;
        // status follows links, so a linked file arrives as a real file and the copy does not
        // depend on the link's target.
        const auto status = fs::status(it->path(), error);
        if (fs::is_directory(status)) {
            fs::create_directories(target);
        } else if (fs::is_regular_file(status)) {
            fs::copy_file(it->path(), target);
        } else {
            // A link to nothing (an optional system file) is not part of a runtime that works.
            std::cerr << "ketrix-bundle: skipping " << it->path().string()
                      << " (not a file or folder)\n";
        }
    }
}

void RuntimeImage::link(const fs::path& jdk, const std::vector<fs::path>& jars,
                        const fs::path& home) {
    // The option --print-module-deps yields a comma-separated list, the form that jlink's
    // --add-modules takes. Classes missing from the jars do not stop the analysis.
    std::vector<std::string> jdeps{(jdk / "bin" / "jdeps").string(), "--print-module-deps",
                                   "--ignore-missing-deps", "--multi-release", "base"};
    for (const auto& jar : jars) {
        jdeps.push_back(jar.string());
    }
    auto modules = trimmed(runProgram(jdeps));
    // java.base is the module that no runtime can do without.
    if (modules.empty()) {
        modules = "java.base";
    }
    // Only the parent is made: jlink creates home itself and refuses a folder that exists.
    fs::create_directories(home.parent_path());
    runProgram({(jdk / "bin" / "jlink").string(), "--add-modules", modules, "--output",
                home.string(), "--strip-debug", "--no-header-files", "--no-man-pages"});
}

fs::path RuntimeImage::findJdk(const std::optional<fs::path>& given,
                               const fs::path& javaHomeLocator) {
    // A JDK named by the user is used or refused, with no fallback. An unsuitable JAVA_HOME is
    // passed over silently, and the locator program is asked last.
    if (given) {
        if (!isJdk(*given)) {
            throw BundleError("--jdk " + given->string() + " has no bin/jlink and bin/jdeps");
        }
        return *given;
    }
    if (const char* javaHome = std::getenv("JAVA_HOME"); javaHome && isJdk(javaHome)) {
        return javaHome;
    }
    std::string found;
    try {
        found = trimmed(runProgram({javaHomeLocator.string(), "-v", "17+"}));
    } catch (const BundleError&) {
        // Reported below with what to do.
    }
    // Covers a failed locator run, empty output and a found Java home without the two tools, all
    // with one message.
    if (found.empty() || !isJdk(found)) {
        throw BundleError("--runtime jlink needs a JDK with jlink and jdeps: install "
                          "openjdk-17-jdk-headless, or name one with --jdk or JAVA_HOME");
    }
    return found;
}

} // namespace ketrix::bundler
