/*
 * Feeds arbitrary bytes to InfoDictionary::parse and, when they parse, reads four keys as string,
 * boolean, array and dictionary. ReadError is the accepted failure; another exception escapes and
 * stops the fuzzer.
 */
#include "platform/foundation/InfoDictionary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::foundation::InfoDictionary;
    try {
        auto info =
            InfoDictionary::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        for (const char* key :
             {"JVMMainClassName", "JVMOptions", "JVMDefaultOptions", "IgnorePSN"}) {
            info.string(key);
            info.boolean(key);
            info.stringArray(key);
            info.stringDictionary(key);
        }
    } catch (const InfoDictionary::ReadError&) {
    }
    return 0;
}
