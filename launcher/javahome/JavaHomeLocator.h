#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ketrix {

// Finds installed Java homes and answers which one fits a version request, as the platform's
// java_home tool does: "-v 1.7+" asks for the newest home of major version 7 or later, "-v 17"
// for the newest of major version 17.
class JavaHomeLocator {
public:
    struct JavaHome {
        std::filesystem::path path;
        std::string version; // JAVA_VERSION of the home's release file
    };

    explicit JavaHomeLocator(std::vector<std::filesystem::path> candidateHomes);

    // The folders of /usr/lib/jvm, $JAVA_HOME and the home of the `java` on PATH.
    static std::vector<std::filesystem::path> systemCandidates();

    // The newest usable home matching the request (any when the request is empty).
    std::optional<JavaHome> newestMatching(std::string_view versionRequest) const;

private:
    std::vector<JavaHome> homes_;
};

} // namespace ketrix
