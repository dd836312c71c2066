// Interface files are read from the app's bundle, which anyone who can write the folder may edit:
// reading one must end in an interface or the reader's NSInvalidArgumentException, nothing else.
#include "platform/foundation/ObjCException.h"
#include "platform/uikit/InterfaceFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::uikit::InterfaceFile;
    try {
        auto file = InterfaceFile::parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz.interface.json");
        if (!file.viewController(file.initialViewController)) {
            std::abort(); // the reader promised that the initial controller exists
        }
    } catch (const platform::ObjCException& fault) {
        if (fault.name() != "NSInvalidArgumentException") {
            std::abort();
        }
    }
    return 0;
}
