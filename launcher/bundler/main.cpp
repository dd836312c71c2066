// ketrix-bundle: makes an application bundle that ketrix starts, from jars and a main class.

#include "launcher/bundler/BundleError.h"
#include "launcher/bundler/BundleMaker.h"
#include "launcher/bundler/BundleOptions.h"
#include "platform/foundation/Bundle.h"

#include <filesystem>
#include <iostream>
#include <span>

namespace {

// Next to this program in a build folder; the installed libexec folder otherwise.
std::filesystem::path defaultLauncherFolder() {
    const auto own = platform::foundation::Bundle::executableDirectory();
    // With an error code, a missing or unreadable file counts as no and does not throw.
    std::error_code error;
    if (std::filesystem::is_regular_file(own / "ketrix", error)) {
        return own;
    }
    // Folds any ".." by text alone, without looking at the disk.
    return (own / KETRIX_LAUNCHER_FROM_BIN).lexically_normal();
}

} // namespace

// The exit status is 0 for a bundle made or help shown, 1 for a BundleError and 2 for wrong
// options, which also print the usage.
int main(int argc, char* argv[]) {
    using namespace ketrix::bundler;
    BundleOptions options;
    try {
        // Skips the program's name, so argc must be at least 1.
        options = BundleOptions::parse(
            std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    } catch (const BundleOptions::UsageError& error) {
        std::cerr << "ketrix-bundle: " << error.what() << '\n' << BundleOptions::usage;
        return 2;
    }
    if (options.help) {
        std::cout << BundleOptions::usage;
        return 0;
    }
    // value_or evaluates its argument first, so the default folder is worked out even when the
    // options name one.
    LauncherFiles launcher{options.launcherFolder.value_or(defaultLauncherFolder()),
                           platform::foundation::Bundle::defaultResourceDirectory()};
    try {
        // make returns the path of the desktop entry, which the message reports beside the
        // bundle's own start program.
        const auto entry = BundleMaker(options, launcher).make();
        std::cout << "Made " << options.output.string() << " (start "
                  << (options.output / "Contents" / "MacOS" / "ketrix").string()
                  << "); desktop entry " << entry.string() << '\n';
        return 0;
    } catch (const BundleError& error) {
        std::cerr << "ketrix-bundle: " << error.what() << '\n';
        return 1;
    }
}
