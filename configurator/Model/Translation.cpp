/*
 * Decodes both language lists of one table and picks between them on request.
 */
#include "configurator/Model/Translation.h"

#include "platform/foundation/JSONDecoder.h"

namespace velmora {

Translation Translation::decode(const platform::foundation::Decoder& decoder) {
    const auto record = decoder.container("Translation");
    auto english = record.decode<std::vector<std::string>>("name_en");
    auto german = record.decode<std::vector<std::string>>("name_de");
    return {std::move(english), std::move(german)};
}

// The reference points into this object, so a caller holding a temporary must copy the list before
// it goes.
const std::vector<std::string>& Translation::texts(AppConfig::Language language) const {
    return language == AppConfig::Language::DE ? name_de : name_en;
}

} // namespace velmora
