/*
 * Feeds arbitrary bytes to parsePreferencesXml; with no try block here, any exception stops the
 * fuzzer.
 */
#include "platform/foundation/UserDefaults.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::foundation::UserDefaults;
    UserDefaults::parsePreferencesXml(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
