#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace ketrix::bundler {

// A Java runtime for Contents/PlugIns/<name>/Contents/Home.
class RuntimeImage {
public:
    // Copies the runtime at javaHome (links followed, so the copy stands on its own).
    static void copy(const std::filesystem::path& javaHome, const std::filesystem::path& home);

    // Makes a runtime with jlink of the JDK holding only the modules jdeps finds the jars use.
    static void link(const std::filesystem::path& jdk,
                     const std::vector<std::filesystem::path>& jars,
                     const std::filesystem::path& home);

    // The JDK for link: the one given, else $JAVA_HOME, else the newest that java_home finds.
    static std::filesystem::path findJdk(const std::optional<std::filesystem::path>& given,
                                         const std::filesystem::path& javaHomeLocator);
};

} // namespace ketrix::bundler
