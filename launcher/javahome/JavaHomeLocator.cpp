/*
 * Gathers folders that may be Java homes, keeps the usable ones and picks the newest that fits a
 * version request. systemCandidates may name a home twice or name something that is none; the
 * constructor sorts that out, so newestMatching only compares versions.
 */
#include "launcher/javahome/JavaHomeLocator.h"

#include "launcher/JavaVersion.h"
#include "launcher/ReleaseFile.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <unistd.h>

namespace ketrix {

namespace {

bool hasJavaExecutable(const std::filesystem::path& home) {
    auto java = home / "bin" / "java";
    return access(java.c_str(), X_OK) == 0;
}

// The numbers of a version text in order, for comparing 17.0.9 with 17.0.15.
std::vector<long> versionNumbers(const std::string& version) {
    // "17.0.9" gives 17, 0, 9 and "17.0.15" gives 17, 0, 15, so 15 beats 9, where comparing text
    // would put 9 last. strtol stops at the first character that is no digit.
    std::vector<long> numbers;
    std::istringstream stream(version);
    for (std::string part; std::getline(stream, part, '.');) {
        numbers.push_back(std::strtol(part.c_str(), nullptr, 10));
    }
    return numbers;
}

bool matches(const JavaHomeLocator::JavaHome& home, std::string_view request) {
    if (request.empty()) {
        return true;
    }
    // "11+" becomes 11 and accepts any major version from 11 up; "11" accepts 11 alone.
    bool orLater = request.ends_with('+');
    if (orLater) {
        request.remove_suffix(1);
    }
    int wanted = extractMajorVersion(std::string(request));
    int major = extractMajorVersion(home.version);
    return orLater ? major >= wanted : major == wanted;
}

} // namespace

JavaHomeLocator::JavaHomeLocator(std::vector<std::filesystem::path> candidateHomes) {
    std::set<std::filesystem::path> seen;
    for (const auto& candidate : candidateHomes) {
        std::error_code error;
        auto home = std::filesystem::canonical(candidate, error);
        // Links are resolved first, so a home and a link to it count once. A candidate that does
        // not resolve has no usable path and must be dropped before the insert.
        if (error || !seen.insert(home).second || !hasJavaExecutable(home)) {
            continue;
        }
        // A home whose version cannot be read could not be compared, so it is left out.
        if (auto version = releaseJavaVersion(home)) {
            homes_.push_back({home, *version});
        }
    }
}

std::vector<std::filesystem::path> JavaHomeLocator::systemCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    // With an error code, a missing folder gives an empty loop and no exception.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/jvm", error)) {
        candidates.push_back(entry.path());
    }
    if (const char* javaHome = std::getenv("JAVA_HOME"); javaHome != nullptr && *javaHome == '/') {
        candidates.emplace_back(javaHome);
    }
    if (const char* path = std::getenv("PATH")) {
        std::istringstream folders(path);
        for (std::string folder; std::getline(folders, folder, ':');) {
            auto java = std::filesystem::path(folder) / "java";
            if (!folder.empty() && access(java.c_str(), X_OK) == 0) {
                // The java on PATH is often a link; its real path <home>/bin/java leads to the
                // home two levels up.
                auto real = std::filesystem::canonical(java, error);
                if (!error) {
                    candidates.push_back(real.parent_path().parent_path());
                }
                // Only the first java on PATH counts, as it is the one a shell would start.
                break;
            }
        }
    }
    return candidates;
}

std::optional<JavaHomeLocator::JavaHome>
JavaHomeLocator::newestMatching(std::string_view versionRequest) const {
    std::optional<JavaHome> newest;
    for (const auto& home : homes_) {
        // Vectors compare number by number from the left. Equal versions keep the home found
        // first.
        if (matches(home, versionRequest) &&
            (!newest || versionNumbers(home.version) > versionNumbers(newest->version))) {
            newest = home;
        }
    }
    return newest;
}

} // namespace ketrix
