/*
 * Finds resource entries under a folder, looks up localized text for the current locale, and keeps
 * one process-wide main bundle. The mutex guards creating and replacing that bundle, not the
 * reference main() hands out: setMain destroys the previous object, so it has to run before such a
 * reference is kept.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/Locale.h"
#include "platform/foundation/LocalizedStringTables.h"

#include <memory>
#include <mutex>

namespace platform::foundation {

namespace {

std::mutex mainBundleMutex;
std::unique_ptr<Bundle> mainBundle;

} // namespace

// The tables are built from the member, not from the parameter, which has been moved from by then;
// resourceDirectory_ must therefore stay declared before strings_.
Bundle::Bundle(std::filesystem::path resourceDirectory)
    : resourceDirectory_(std::move(resourceDirectory)),
      strings_(std::make_shared<LocalizedStringTables>(resourceDirectory_)) {}

std::optional<std::filesystem::path> Bundle::url(std::string_view name, std::string_view extension,
                                                 std::string_view subdirectory) const {
    std::string fileName(name);
    // An empty extension adds no dot: "logo" and "png" give "logo.png", "logo" alone stays "logo".
    if (!extension.empty()) {
        fileName.append(".").append(extension);
    }
    auto candidate = resourceDirectory_ / subdirectory / fileName;
    // Any entry counts, as on the platform: a folder or a dangling link of that name is found,
    // and reading it then fails with the caller's own message.
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) {
        return candidate;
    }
    return std::nullopt;
}

std::string Bundle::localizedString(std::string_view key, std::string_view value,
                                    std::string_view tableName) const {
    // The locale is read on each call, so a changed current locale takes effect at the next
    // lookup.
    if (auto text = strings_->string(key, tableName, Locale::current())) {
        return *text;
    }
    return std::string(value.empty() ? key : value);
}

const Bundle& Bundle::main() {
    std::lock_guard lock(mainBundleMutex);
    if (!mainBundle) {
        mainBundle = std::make_unique<Bundle>(executableDirectory());
    }
    return *mainBundle;
}

void Bundle::setMain(Bundle bundle) {
    std::lock_guard lock(mainBundleMutex);
    mainBundle = std::make_unique<Bundle>(std::move(bundle));
}

// Falls back to the working directory when the link cannot be read.
std::filesystem::path Bundle::executableDirectory() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : executable.parent_path();
}

std::filesystem::path Bundle::defaultResourceDirectory() {
    auto beside = executableDirectory() / "Resources";
    std::error_code error;
    if (std::filesystem::is_directory(beside, error)) {
        return beside;
    }
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return beside;
    }
    // Folds any ".." by text alone, without touching the disk, so the returned folder need not
    // exist.
    return (executable.parent_path() / PLATFORM_DATA_FROM_BIN / executable.filename())
        .lexically_normal();
}

} // namespace platform::foundation
