/*
 * Gives a test a uniquely named folder under the system's temporary directory, filled through
 * write(), which makes missing parent folders, and deleted with its contents on destruction.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform::uikit::testsupport {

// A bundle folder of a test's own, removed when the test ends.
class TemporaryBundle {
public:
    TemporaryBundle() {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a modifiable
        // string.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "uikit-bundle-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryBundle() { std::filesystem::remove_all(path_); }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TemporaryBundle(const TemporaryBundle&) = delete;
    TemporaryBundle& operator=(const TemporaryBundle&) = delete;

    void write(const std::filesystem::path& relative, const std::string& contents) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << contents;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace platform::uikit::testsupport
