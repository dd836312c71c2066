/*
 * Assembles an application bundle and its desktop entry. BundleMaker::make first runs checkInputs,
 * so that bad options are reported before anything is written, then lets fill build the Contents
 * folder inside a StagingFolder. Only a complete tree is renamed to the output path, and the
 * desktop entry follows because it names files at their final place. When a step before the rename
 * throws, the staging folder's destructor removes the partial tree.
 */
#include "launcher/bundler/BundleMaker.h"

#include "launcher/bundler/BundleError.h"
#include "launcher/bundler/DesktopEntry.h"
#include "launcher/bundler/InfoPlist.h"
#include "launcher/bundler/JarFile.h"
#include "launcher/bundler/RuntimeImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <stdlib.h>

namespace ketrix::bundler {

namespace fs = std::filesystem;

namespace {

// Used both as the folder name below PlugIns and as the runtime name written to Info.plist, so the
// two agree.
constexpr const char* runtimeName = "runtime";

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    // Closing before the test flushes the buffer, so a full disk is noticed here too. A failed
    // open also ends in this throw, since the stream keeps its error state.
    stream.close();
    if (!stream) {
        throw BundleError("cannot write " + file.string());
    }
}

void copyExecutable(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to);
    // Sets mode 0755 whatever the source file had, so other users can start the program too.
    fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

bool isPng(const fs::path& file) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    char head[8] = {};
    std::ifstream stream(file, std::ios::binary);
    stream.read(head, sizeof head);
    // A file shorter than eight bytes makes the read fail and counts as no PNG. Only the signature
    // is compared; its terminating null is left out because head has just eight bytes.
    return stream && std::memcmp(head, signature, sizeof head) == 0;
}

// A folder beside the output that is removed unless it was renamed into place.
class StagingFolder {
public:
    // The folder shares the output's parent because a rename cannot cross file systems. For
    // out/My.app the pattern is out/.My.app-XXXXXX; a bare My.app has no parent path, so "." is
    // used.
    explicit StagingFolder(const fs::path& output) {
        auto parent = output.parent_path().empty() ? fs::path(".") : output.parent_path();
        std::string pattern = (parent / ("." + output.filename().string() + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            throw BundleError("cannot create a folder in " + parent.string() + ": " +
                              std::strerror(errno));
        }
        // mkdtemp has replaced the X's inside pattern by now, so this is the real folder name.
        path_ = pattern;
        // mkdtemp creates the folder with mode 0700. It becomes the bundle itself, so others need
        // to read and enter it.
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    }
    // A copy would make two destructors remove the same folder.
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    ~StagingFolder() {
        if (!path_.empty()) {
            // The error code overload keeps a failed removal from throwing while another exception
            // may be on its way.
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    const fs::path& path() const { return path_; }

    // Never over something that appeared meanwhile.
    void moveTo(const fs::path& output) {
        // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step, which
        // covers the time since checkInputs looked.
        if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, output.c_str(), RENAME_NOREPLACE) != 0) {
            throw BundleError("cannot move the bundle to " + output.string() + ": " +
                              std::strerror(errno));
        }
        // An empty path tells the destructor that there is nothing left to remove.
        path_.clear();
    }

private:
    fs::path path_;
};

} // namespace

BundleMaker::BundleMaker(BundleOptions options, LauncherFiles launcher)
    : options_(std::move(options)), launcher_(std::move(launcher)) {}

void BundleMaker::checkInputs() const {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link at the output path also counts as
    // existing.
    if (fs::symlink_status(options_.output, error).type() != fs::file_type::not_found) {
        throw BundleError("the output " + options_.output.string() +
                          " exists already; remove it or choose another --output");
    }
    std::set<fs::path> names;
    for (const auto& jar : options_.jars) {
        if (!fs::is_regular_file(jar, error)) {
            throw BundleError("the jar " + jar.string() + " does not exist");
        }
        // Compares bare file names: a/x.jar and b/x.jar collide because both would be copied to
        // Contents/Java/x.jar.
        if (!names.insert(jar.filename()).second) {
            throw BundleError("two jars are named " + jar.filename().string() +
                              "; Contents/Java can hold only one of them");
        }
    }
    const auto entry = classEntry(options_.mainClass);
    // The search stops at the first jar with the class; an unreadable jar met before that throws
    // from jarContains.
    const bool found = std::any_of(options_.jars.begin(), options_.jars.end(),
                                   [&](const fs::path& jar) { return jarContains(jar, entry); });
    if (!found) {
        throw BundleError("the main class " + options_.mainClass + " is in none of the jars (" +
                          entry + " not found); check --main-class and --jar");
    }
    if (options_.icon && !isPng(*options_.icon)) {
        throw BundleError("the icon " + options_.icon->string() + " is not a PNG image");
    }
    for (const char* program : {"ketrix", "java_home"}) {
        if (!fs::is_regular_file(launcher_.folder / program, error)) {
            throw BundleError("no " + std::string(program) + " in " + launcher_.folder.string() +
                              "; install the ketrix package or pass --launcher");
        }
    }
}

void BundleMaker::fill(const fs::path& contents) const {
    // copy_file creates no parent folders, so these come before the copies.
    fs::create_directories(contents / "MacOS");
    fs::create_directories(contents / "Java");
    fs::create_directories(contents / "Resources" / "en.lproj");
    copyExecutable(launcher_.folder / "ketrix", contents / "MacOS" / "ketrix");
    copyExecutable(launcher_.folder / "java_home", contents / "MacOS" / "java_home");
    for (const auto& jar : options_.jars) {
        fs::copy_file(jar, contents / "Java" / jar.filename());
    }
    const auto strings = launcher_.resources / "en.lproj" / "Localizable.strings";
    std::error_code error;
    // The texts are optional: without the file the bundle is made all the same.
    if (fs::is_regular_file(strings, error)) {
        fs::copy_file(strings, contents / "Resources" / "en.lproj" / "Localizable.strings");
    }
    std::optional<std::string> iconFile;
    if (options_.icon) {
        // make builds this same name again for the desktop entry's icon path; change both
        // together.
        iconFile = options_.identifier + ".png";
        fs::copy_file(*options_.icon, contents / "Resources" / *iconFile);
    }
    std::optional<std::string> runtime;
    if (options_.runtime) {
        runtime = runtimeName;
        const auto home = contents / "PlugIns" / runtimeName / "Contents" / "Home";
        // The word jlink is taken literally; a runtime folder of that name can be given as
        // ./jlink.
        if (*options_.runtime == "jlink") {
            RuntimeImage::link(RuntimeImage::findJdk(options_.jdk, launcher_.folder / "java_home"),
                               options_.jars, home);
        } else {
            RuntimeImage::copy(*options_.runtime, home);
        }
    }
    writeFile(contents / "Info.plist", infoPlist(options_, runtime, iconFile));
}

fs::path BundleMaker::make() const {
    checkInputs();
    StagingFolder staging(options_.output);
    try {
        fill(staging.path() / "Contents");
    } catch (const fs::filesystem_error& error) {
        throw BundleError(std::string("cannot fill the bundle: ") + error.what());
    }
    staging.moveTo(options_.output);

    // The desktop entry needs paths that hold in any working directory. Run in /work, the output
    // out/My.app becomes /work/out/My.app, and the entry goes to /work/out.
    const auto bundle = fs::absolute(options_.output).lexically_normal();
    std::optional<fs::path> icon;
    if (options_.icon) {
        icon = bundle / "Contents" / "Resources" / (options_.identifier + ".png");
    }
    const auto entry = bundle.parent_path() / (options_.identifier + ".desktop");
    writeFile(entry, desktopEntry(options_.name, bundle / "Contents" / "MacOS" / "ketrix", icon));
    return entry;
}

} // namespace ketrix::bundler
