#pragma once

#include "platform/foundation/Bundle.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::testing {

// A main bundle in a fresh temporary folder, removed again with the object.
class TemporaryBundle {
public:
    TemporaryBundle() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-bundle-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary bundle folder");
        }
        folder_ = pattern;
        platform::foundation::Bundle::setMain(platform::foundation::Bundle(folder_));
    }
    ~TemporaryBundle() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TemporaryBundle(const TemporaryBundle&) = delete;
    TemporaryBundle& operator=(const TemporaryBundle&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path catalogue() const { return folder_ / "velmora.json"; }

    void writeCatalogue(std::string_view contents) const {
        std::ofstream(catalogue(), std::ios::binary | std::ios::trunc) << contents;
    }

private:
    std::filesystem::path folder_;
};

} // namespace velmora::testing
