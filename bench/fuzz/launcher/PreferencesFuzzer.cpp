/*
 * Runs the preferences XML parser on arbitrary bytes; an exception escaping it stops the fuzzer.
 */
#include "platform/foundation/PreferencesXml.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::foundation::parsePreferencesXml(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
