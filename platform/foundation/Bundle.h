#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// A folder of resources. Each program decides at start where its main bundle is (setMain before
// anyone holds main()); until then the main bundle is the folder that holds the running executable.
class Bundle {
public:
    explicit Bundle(std::filesystem::path resourceDirectory);

    const std::filesystem::path& resourcePath() const { return resourceDirectory_; }

    // The file "name.extension" in the bundle (or in its subdirectory), if it exists.
    std::optional<std::filesystem::path> url(std::string_view name, std::string_view extension,
                                             std::string_view subdirectory = {}) const;

    static const Bundle& main();
    static void setMain(Bundle bundle);

    // The folder of the running executable, from /proc/self/exe.
    static std::filesystem::path executableDirectory();

private:
    std::filesystem::path resourceDirectory_;
};

} // namespace platform::foundation
