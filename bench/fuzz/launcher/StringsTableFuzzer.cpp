/*
 * Parses arbitrary bytes as a strings table and looks up one key in the result; SyntaxError is the
 * one exception it accepts.
 */
#include "platform/foundation/StringsTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using platform::foundation::StringsTable;
    try {
        auto table = StringsTable::parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz.strings");
        table.string("JRExLoadError");
    } catch (const StringsTable::SyntaxError&) {
    }
    return 0;
}
