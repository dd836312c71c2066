#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

class LocalizedStringTables;

// A folder of resources. Each program decides at start where its main bundle is (setMain before
// anyone holds main()); until then the main bundle is the folder that holds the running executable.
class Bundle {
public:
    explicit Bundle(std::filesystem::path resourceDirectory);

    const std::filesystem::path& resourcePath() const { return resourceDirectory_; }

    // The entry "name.extension" in the bundle (or in its subdirectory), if there is one, whatever
    // its kind: whether it can be read is the reader's question.
    std::optional<std::filesystem::path> url(std::string_view name, std::string_view extension,
                                             std::string_view subdirectory = {}) const;

    // The text for key from the bundle's table tableName (".strings"), looked up in the .lproj
    // folders of the device locale, then English and Base, then the bundle's top level; value
    // (or, when that is empty, the key) when no table has it. Copies of a bundle share the tables
    // they have read.
    std::string localizedString(std::string_view key, std::string_view value = {},
                                std::string_view tableName = "Localizable") const;

    static const Bundle& main();
    static void setMain(Bundle bundle);

    // The folder of the running executable, from /proc/self/exe.
    static std::filesystem::path executableDirectory();

    // An app's resources: "Resources" next to the executable (a build tree), otherwise the
    // installed share/<executable name> folder that belongs to the executable's bin folder.
    static std::filesystem::path defaultResourceDirectory();

private:
    std::filesystem::path resourceDirectory_;
    std::shared_ptr<LocalizedStringTables> strings_;
};

} // namespace platform::foundation
