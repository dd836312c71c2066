#pragma once

#include "launcher/bundler/BundleOptions.h"

#include <filesystem>

namespace ketrix::bundler {

// Where the pieces of every bundle come from.
struct LauncherFiles {
    std::filesystem::path folder;    // holds ketrix and java_home
    std::filesystem::path resources; // holds en.lproj/Localizable.strings, the launch-error texts
};

// Makes the bundle the options describe, or nothing: it is assembled in a hidden folder beside the
// output and renamed into place at the end. Throws BundleError saying what to change.
class BundleMaker {
public:
    BundleMaker(BundleOptions options, LauncherFiles launcher);

    // Returns the desktop entry written next to the bundle.
    std::filesystem::path make() const;

private:
    void checkInputs() const;
    void fill(const std::filesystem::path& contents) const;

    BundleOptions options_;
    LauncherFiles launcher_;
};

} // namespace ketrix::bundler
