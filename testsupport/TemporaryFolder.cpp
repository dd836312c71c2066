/*
 * Creates a uniquely named folder, writes test files below it and deletes the tree at the end,
 * reporting failures as exceptions except during removal.
 */
#include "testsupport/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace testsupport {

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot create a temporary folder " + pattern);
    }
    // Canonical, so that paths the code under test resolves compare equal to ours.
    path_ = std::filesystem::canonical(pattern);
}

TemporaryFolder::~TemporaryFolder() {
    // The overload taking an error code does not throw on a failed removal, which would end the
    // program inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryFolder::write(const std::filesystem::path& relative,
                                             std::string_view contents) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Flushing here brings out late errors such as a full disk, which the stream's destructor
    // would swallow.
    if (!stream.flush()) {
        throw std::system_error(errno, std::generic_category(), "cannot write " + file.string());
    }
    return file;
}

} // namespace testsupport
