// Time from starting a process to the first line that the Java application's main prints:
// a bundle started through ketrix against `java -cp` of the same class, on the same class path
// and JDK, so that both runtimes load the same files and the difference is the launcher's.
// Then the launcher's own work alone: a bundle like it in front of a stand-in runtime library that
// prints the line at once, against a bare launcher that only loads that library and calls it.
// Runs alternate between the two (with the order flipped every round) so that drift on a shared
// machine hits both alike; the figures are medians, their ratio and the median of the rounds'
// ratios.
//
// usage: launcher_launch_time <ketrix> <demo jar> <JDK home> <stand-in runtime library>
//                             <bare launcher> <rounds>

#include "testsupport/TemporaryFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const char* const mainClass = "ketrix.demo.LaunchReport";

// Milliseconds from the spawn until the child's first line of output; waits for its end.
double millisecondsToFirstLine(const std::vector<std::string>& command) {
    int output[2];
    if (pipe(output) != 0) {
        throw std::runtime_error("cannot create a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> argv;
    for (const auto& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);

    auto start = Clock::now();
    pid_t pid = 0;
    int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (error != 0) {
        close(output[0]);
        throw std::runtime_error("cannot start " + command[0]);
    }
    std::string seen;
    char buffer[4096];
    std::optional<Clock::time_point> firstLine;
    for (ssize_t count; (count = read(output[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<std::size_t>(count));
        if (!firstLine && seen.find('\n') != std::string::npos) {
            firstLine = Clock::now();
        }
    }
    close(output[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!firstLine || !seen.starts_with("LaunchReport main reached\n") || status != 0) {
        throw std::runtime_error(command[0] + " did not reach the Java main: " + seen);
    }
    return std::chrono::duration<double, std::milli>(*firstLine - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Comparison {
    double subject = 0;
    double reference = 0;
    double pairedRatio = 0;
};

Comparison compareInterleaved(const std::vector<std::string>& subject,
                              const std::vector<std::string>& reference, int rounds) {
    for (int warmUp = 0; warmUp < 3; ++warmUp) {
        millisecondsToFirstLine(subject);
        millisecondsToFirstLine(reference);
    }
    std::vector<double> subjectTimes;
    std::vector<double> referenceTimes;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            subjectTimes.push_back(millisecondsToFirstLine(subject));
            referenceTimes.push_back(millisecondsToFirstLine(reference));
        } else {
            referenceTimes.push_back(millisecondsToFirstLine(reference));
            subjectTimes.push_back(millisecondsToFirstLine(subject));
        }
    }
    // Each round's two launches ran back to back, so their ratio cancels most of the drift that
    // other work on the machine causes between rounds.
    std::vector<double> pairedRatios;
    for (std::size_t i = 0; i < subjectTimes.size(); ++i) {
        pairedRatios.push_back(subjectTimes[i] / referenceTimes[i]);
    }
    return {median(subjectTimes), median(referenceTimes), median(pairedRatios)};
}

// A bundle whose embedded runtime home is runtimeHome; returns its launcher.
fs::path makeBundle(const fs::path& bundle, const fs::path& ketrix, const fs::path& jar,
                    const fs::path& runtimeHome) {
    fs::create_directories(bundle / "Contents" / "MacOS");
    fs::create_directories(bundle / "Contents" / "Java");
    fs::create_directories(bundle / "Contents" / "PlugIns" / "JDK" / "Contents");
    fs::copy_file(ketrix, bundle / "Contents" / "MacOS" / "ketrix");
    fs::copy_file(jar, bundle / "Contents" / "Java" / jar.filename());
    fs::create_directory_symlink(runtimeHome,
                                 bundle / "Contents" / "PlugIns" / "JDK" / "Contents" / "Home");
    // No bundle identifier: the launcher would store the application's window-tabbing preference
    // in the real user's Java preferences, which follow the user database, not $HOME.
    std::ofstream(bundle / "Contents" / "Info.plist") << "<plist version=\"1.0\"><dict>"
                                                         "<key>JVMRuntime</key><string>JDK</string>"
                                                         "<key>JVMMainClassName</key><string>"
                                                      << mainClass << "</string></dict></plist>\n";
    return bundle / "Contents" / "MacOS" / "ketrix";
}

// The class path ketrix gives a bundle without "JVMClassPath": the Java folder's Classes, then
// its jars.
std::string bundleClassPath(const fs::path& launcher, const fs::path& jar) {
    auto javaFolder = launcher.parent_path().parent_path() / "Java";
    return (javaFolder / "Classes").string() + ":" + (javaFolder / jar.filename()).string();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: %s <ketrix> <demo jar> <JDK home> <stand-in runtime library> "
                     "<bare launcher> <rounds>\n",
                     argv[0]);
        return 2;
    }
    const fs::path ketrix = argv[1];
    const fs::path jar = argv[2];
    const fs::path jdkHome = argv[3];
    const fs::path standInLibrary = argv[4];
    const fs::path bareLauncher = argv[5];
    int rounds = std::max(1, std::atoi(argv[6]));
    const testsupport::TemporaryFolder folder("ketrix-bench");
    const fs::path& root = folder.path();
    fs::create_directories(root / "home");
    setenv("HOME", (root / "home").c_str(), 1);
    unsetenv("DISPLAY");

    int result = 0;
    try {
        auto launcher = makeBundle(root / "Bench.app", ketrix, jar, jdkHome);
        auto standInHome = root / "stand-in";
        fs::create_directories(standInHome / "lib");
        fs::copy_file(standInLibrary, standInHome / "lib" / "libjli.so");
        auto standInLauncher = makeBundle(root / "StandIn.app", ketrix, jar, standInHome);

        auto java = compareInterleaved(
            {launcher.string()},
            {(jdkHome / "bin" / "java").string(), "-cp", bundleClassPath(launcher, jar), mainClass},
            rounds);
        std::printf("launch to first line of main, %d interleaved rounds each\n", rounds);
        std::printf("  ketrix bundle : median %.1f ms\n", java.subject);
        std::printf("  java -cp      : median %.1f ms (the same class path)\n", java.reference);
        std::printf("  ratio         : %.3f of the medians, %.3f median of the rounds' ratios "
                    "(goal: at most 1.01)\n",
                    java.subject / java.reference, java.pairedRatio);

        auto own = compareInterleaved(
            {standInLauncher.string()},
            {bareLauncher.string(), (standInHome / "lib" / "libjli.so").string()}, rounds);
        std::printf(
            "before the runtime: a stand-in runtime library that prints the line at once\n");
        std::printf("  ketrix bundle : median %.2f ms\n", own.subject);
        std::printf("  bare launcher : median %.2f ms (loads the library and calls it)\n",
                    own.reference);
        // The runtime's part of a launch is the same work either way, so this is what ketrix adds,
        // free of the runtime's own scatter that the ratio above carries.
        double ownWork = own.subject - own.reference;
        std::printf("  ketrix's own work: %.2f ms, which puts a launch at %.3f of java -cp\n",
                    ownWork, (java.reference + ownWork) / java.reference);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "launch benchmark failed: %s\n", error.what());
        result = 1;
    }
    return result;
}
