#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Creation failing throws, so a test never works in a folder it does not own.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix = "test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes contents to a file below the folder, creating the folders on the way; its path.
    std::filesystem::path write(const std::filesystem::path& relative,
                                std::string_view contents) const;

private:
    std::filesystem::path path_;
};

} // namespace testsupport
