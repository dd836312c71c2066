#pragma once

#include "platform/foundation/Bundle.h"
#include "testsupport/TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::testing {

// A main bundle in a fresh temporary folder, removed again with the object.
class TemporaryBundle {
public:
    TemporaryBundle() {
        platform::foundation::Bundle::setMain(platform::foundation::Bundle(folder_.path()));
    }

    const std::filesystem::path& folder() const { return folder_.path(); }
    std::filesystem::path catalogue() const { return folder_.path() / "velmora.json"; }

    void writeCatalogue(std::string_view contents) const {
        folder_.write("velmora.json", contents);
    }

private:
    testsupport::TemporaryFolder folder_{"velmora-bundle"};
};

} // namespace velmora::testing
