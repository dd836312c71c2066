/*
 * Turns the catalogue's data object into records plus table texts for one language. The records
 * are decoded first; then each table goes through one lambda, which decodes both languages and
 * keeps the current one.
 */
#include "configurator/Model/AppData.h"

#include "configurator/Model/AppConfig.h"
#include "configurator/Model/Translation.h"
#include "platform/foundation/JSONDecoder.h"

namespace velmora {

AppData AppData::decode(const platform::foundation::Decoder& decoder) {
    const auto record = decoder.container("AppData");
    AppData data;
    data.vehicles = record.decode<std::vector<Vehicle>>("vehicles");
    data.specials = record.decode<std::vector<Special>>("specials");
    data.accessories = record.decode<std::vector<Accessory>>("accessories");
    // Read once, after the records, which read it themselves.
    const auto language = AppConfig::shared().language.get();
    // Translation::texts returns a reference into a temporary here, so the lambda's plain return
    // type matters: it copies the list before the temporary goes.
    const auto texts = [&](std::string_view key) {
        return record.decode<Translation>(key).texts(language);
    };
    data.vehicleColumn = texts("vehicleColumn");
    data.vehicleColumn_new = texts("vehicleColumn_new");
    data.specialColumn = texts("specialColumn");
    data.accessoryColumn = texts("accessoryColumn");
    data.statisticsColumn = texts("statisticsColumn");
    return data;
}

} // namespace velmora
