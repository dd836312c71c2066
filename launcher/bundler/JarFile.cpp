/*
 * Checks for a main class in a jar: classEntry turns the class name into an entry path, which
 * jarContains looks up without unpacking.
 */
#include "launcher/bundler/JarFile.h"

#include "launcher/bundler/BundleError.h"

#include <algorithm>
#include <memory>
#include <zip.h>

namespace ketrix::bundler {

bool jarContains(const std::filesystem::path& jar, const std::string& entry) {
    int error = 0;
    // The archive is only read, so it is discarded, not closed with changes.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
        zip_open(jar.c_str(), ZIP_RDONLY, &error), &zip_discard);
    if (!archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        std::string reason = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw BundleError("cannot read the jar " + jar.string() + ": " + reason);
    }
    // The result is an index, so 0 is a hit; absence gives -1.
    return zip_name_locate(archive.get(), entry.c_str(), 0) >= 0;
}

std::string classEntry(std::string_view mainClass) {
    // Must precede the replacement below, which adds slashes of its own.
    if (auto slash = mainClass.find('/'); slash != std::string_view::npos) {
        mainClass.remove_prefix(slash + 1);
    }
    std::string entry(mainClass);
    std::replace(entry.begin(), entry.end(), '.', '/');
    return entry + ".class";
}

} // namespace ketrix::bundler
