// Feeds arbitrary bytes to the catalogue decoder in both languages. A decoding error is the one
// acceptable failure; any other exception, crash or sanitizer report is a finding.
#include "configurator/Model/AppConfig.h"
#include "configurator/Model/AppDataContainer.h"
#include "configurator/Model/CatalogueLoadFailure.h"
#include "platform/foundation/JSONDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto language : {AppConfig::Language::EN, AppConfig::Language::DE}) {
        AppConfig::shared().language = language;
        try {
            const auto container =
                platform::foundation::JSONDecoder().decode<AppDataContainer>(bytes);
            for (const auto& special : container.data.specials) {
                if (special.accessories().empty()) {
                    __builtin_trap(); // an "acs" text always yields at least one identifier
                }
            }
        } catch (const platform::foundation::DecodingError& error) {
            if (CatalogueLoadFailure::decodingMessage(error).empty()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
