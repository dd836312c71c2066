/*
 * Carries one launch from the process arguments to the handover to the Java runtime. launch reads
 * the bundle and command line, settles the working directory and privileges, picks a runtime
 * library, builds the argument vector and calls into the library. The helpers share runtimePath,
 * which chooseRuntime writes and raiseLoadError logs. The order matters: log flags come before the
 * first log line, both path globals before the argument vector, and the re-execution mark before
 * the handover.
 */
#include "launcher/Launcher.h"

#include "launcher/ApplicationBundle.h"
#include "launcher/ArgumentVector.h"
#include "launcher/CommandLine.h"
#include "launcher/JavaRuntimeLibrary.h"
#include "launcher/LaunchConfiguration.h"
#include "launcher/LaunchError.h"
#include "launcher/LauncherState.h"
#include "launcher/Log.h"
#include "launcher/ReexecGuard.h"
#include "launcher/RuntimeDiscovery.h"
#include "platform/appkit/PrivilegedRelaunch.h"
#include "platform/foundation/Bundle.h"

#include <filesystem>
#include <unistd.h>

namespace ketrix {

namespace {

using platform::foundation::InfoDictionary;

// The outcome of the runtime search, kept for loading and for the error text. An empty runtimeName
// means that the system was searched.
struct RuntimeChoice {
    std::optional<std::string> runtimeName; // "JVMRuntime", or the "-java" path
    std::optional<std::string> libraryPath;
    std::optional<std::string> jvmVersion;
    // Holds the value after conflicting preferences are cancelled, and stays false for a named
    // runtime.
    bool jdkPreferred = false;
};

void changeWorkingDirectory(const ApplicationBundle& bundle) {
    auto configured = bundle.infoDictionary().string("WorkingDirectory");
    std::string directory;
    if (configured) {
        directory = *configured;
        // The search resumes behind the inserted path. Restarting at the same place would loop
        // forever if the bundle path itself contained "$APP_ROOT".
        for (auto at = directory.find("$APP_ROOT"); at != std::string::npos;
             at = directory.find("$APP_ROOT", at + bundle.bundlePath().string().size())) {
            directory.replace(at, 9, bundle.bundlePath().string());
        }
    } else {
        std::error_code error;
        // Without a setting the current directory is entered again, which changes nothing. If it
        // cannot be read the text is empty, and chdir refuses an empty path.
        directory = std::filesystem::current_path(error).string();
    }
    Log("Working Directory: '" + convertRelativeFilePath(directory) + "'");
    if (chdir(directory.c_str()) != 0) {
        // The launch goes on in the current directory.
    }
}

// True when a privileged copy took over and this process should end. The copy itself never asks
// again, so at most one copy runs.
bool relaunchedWithPrivileges(const ApplicationBundle& bundle, const char* commandName,
                              bool isPrivilegedCopy) {
    if (!bundle.infoDictionary().contains("JVMRunPrivileged") || getuid() == 0 ||
        isPrivilegedCopy) {
        return false;
    }
    platform::appkit::PrivilegedRelaunch relaunch(commandName);
    Log("script: " + relaunch.appleScriptSource());
    // pkexec needs the absolute path of this very executable, whatever argv[0] says.
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read no copy is started, and the launch goes on with the present
    // rights.
    return !error && platform::appkit::PrivilegedRelaunch::run(executable.string());
}

// Cuts count names off the end of a path, ignoring trailing slashes. With count 2,
// "/opt/j17/bin/java" becomes "/opt/j17/bin" and then "/opt/j17". The root stays "/", and a bare
// name without a slash becomes empty.
std::string withoutLastComponents(std::string path, int count) {
    for (int i = 0; i < count; ++i) {
        while (path.size() > 1 && path.ends_with('/')) {
            path.pop_back();
        }
        auto slash = path.rfind('/');
        path = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
    }
    return path;
}

// /usr/bin/java is a link (through /etc/alternatives) into the runtime's bin folder, and only the
// real place tells where the runtime's home is.
std::string resolvedLinks(const std::string& path) {
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    return error ? path : real.string();
}

// Picks the runtime in a fixed order: the command line's Java path, then the bundle's
// "JVMRuntime", then a system search. A named runtime is neither checked against "JVMVersion" nor
// replaced by a system one when it has no library.
RuntimeChoice chooseRuntime(const ApplicationBundle& bundle, const CommandLine& commandLine) {
    const auto& info = bundle.infoDictionary();
    RuntimeChoice choice;
    choice.jvmVersion = info.string("JVMVersion");
    if (commandLine.javaPath()) {
        choice.runtimeName = commandLine.javaPath();
        // Two components go, the program and its bin folder, which leaves the runtime's home.
        // Links must be resolved first, or "/usr/bin/java" would give "/".
        runtimePath = withoutLastComponents(resolvedLinks(*commandLine.javaPath()), 2);
    } else if (auto named = info.string("JVMRuntime")) {
        choice.runtimeName = named;
        runtimePath = (bundle.builtInPlugInsPath() / *named / "Contents" / "Home").string();
    }
    if (choice.runtimeName) {
        choice.libraryPath = runtimeLibraryInHome(runtimePath);
        Log("Java Runtime (" + *choice.runtimeName + ") Relative Path: '" + runtimePath +
            "' (dylib: " + describe(choice.libraryPath) + ")");
        return choice;
    }
    bool jrePreferred = info.boolean("JREPreferred").value_or(false);
    bool jdkPreferred = info.boolean("JDKPreferred").value_or(false);
    // Each preference switches off the other search in findJavaDylib, so passing both on would
    // search nowhere. Clearing both lets the JRE and JDK searches run in turn.
    if (jrePreferred && jdkPreferred) {
        Log("Specifying both JRE- and JDK-preferred means neither is preferred");
        jrePreferred = jdkPreferred = false;
    }
    choice.jdkPreferred = jdkPreferred;
    choice.libraryPath = findJavaDylib(choice.jvmVersion, jrePreferred, jdkPreferred, isDebugging);
    Log("Java Runtime Dylib Path: '" +
        (choice.libraryPath ? convertRelativeFilePath(*choice.libraryPath) : "(null)") + "'");
    return choice;
}

// Chooses the message by how the runtime was sought: a named runtime is reported by name, a failed
// system search by the major version it needed.
[[noreturn]] void raiseLoadError(const RuntimeChoice& choice) {
    std::string message;
    // Without a named runtime the system search asked for Java 7 or later even when no
    // "JVMVersion" is set, and that version is what the user can act on.
    if (choice.runtimeName) {
        message = launchErrorMessage("JRExLoadError", {*choice.runtimeName});
    } else {
        auto required = std::to_string(requiredMajorVersion(choice.jvmVersion));
        message = launchErrorMessage(
            choice.jdkPreferred ? "JDKxLoadFullError" : "JRExLoadFullError", {required});
    }
    Log("Error launching JVM Runtime (" + describe(choice.runtimeName) + ") Relative Path: '" +
        runtimePath + "' (dylib: " + describe(choice.libraryPath) + ")\n  error: " + message);
    raiseLaunchErrorWithMessage(message);
}

std::vector<std::string> argumentList(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return arguments;
}

} // namespace

// Steps that can end the launch come in order of what they depend on: the relaunch with
// privileges, the runtime, the main class, the bundle path. With several problems the user
// therefore sees the first of these.
int launch(const char* commandName, int argc, char* argv[]) {
    bool isPrivilegedCopy = platform::appkit::PrivilegedRelaunch::confirmStartedCopy();
    auto bundle = ApplicationBundle::main();
    // Error messages are looked up in the main bundle, so it has to be set before any step that
    // can raise one.
    platform::foundation::Bundle::setMain(bundle.resources());
    const auto& info = bundle.infoDictionary();

    CommandLine commandLine(argumentList(argc, argv));
    // Log tests these flags, so they are set before the first Log call. The "or" keeps a flag that
    // was already on.
    isDebugging = isDebugging || commandLine.debugging();
    isVerbose = isVerbose || commandLine.verbose();

    Log("\n\n\n\nLoading Application '" + describe(info.string("CFBundleName")) + "'");
    changeWorkingDirectory(bundle);
    // The zero result ends this process normally while the privileged copy carries on with the
    // launch.
    if (relaunchedWithPrivileges(bundle, commandName, isPrivilegedCopy)) {
        return 0;
    }

    auto choice = chooseRuntime(bundle, commandLine);
    Log("Launchpath: " + describe(choice.libraryPath));
    auto runtime = JavaRuntimeLibrary::open(choice.libraryPath);
    if (!runtime) {
        raiseLoadError(choice);
    }

    auto mainClassName = info.string("JVMMainClassName");
    if (!mainClassName) {
        raiseLaunchError("MainClassNameRequired");
    }
    Log("Main Class Name: '" + *mainClassName + "'");

    // replacePlaceholders reads this global for "$APP_ROOT", so it is filled in before the
    // argument vector is built.
    mainBundlePath = bundle.bundlePath().string();
    // A colon separates class path entries on this platform, so a bundle at "/opt/a:b" would be
    // read as the two entries "/opt/a" and "b".
    if (mainBundlePath.find(':') != std::string::npos) {
        raiseLaunchError("BundlePathContainsColon");
    }
    Log("Main Bundle Path: '" + mainBundlePath + "'");

    // The configuration object keeps references to bundle and commandLine, which outlive it here.
    // The vector is a local of launch, so its data stays valid for as long as the runtime's launch
    // call runs.
    ArgumentVector vector(
        LaunchConfiguration(bundle, commandLine, *mainClassName).argumentVector(commandName));
    Log("Command line passed to application:");
    for (int i = 0; i < vector.count(); ++i) {
        Log("Arg " + std::to_string(i) + ": '" + vector.entries()[static_cast<std::size_t>(i)] +
            "'");
    }
    // Counted only once every check has passed, so a launch that raised an error leaves the count
    // alone.
    ++launchCount;
    // The mark has to be in the environment before the handover, because the runtime may replace
    // the process image inside launch. The dereference relies on open giving no runtime for a
    // missing path.
    ReexecGuard::mark(*choice.libraryPath);
    return runtime->launch(vector.count(), vector.data());
}

} // namespace ketrix
