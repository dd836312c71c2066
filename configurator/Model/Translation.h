#pragma once

#include "configurator/Model/AppConfig.h"

#include <string>
#include <vector>

namespace platform::foundation {
class Decoder;
}

namespace velmora {

// The texts of one table of the data file in both languages. Both lists are required.
struct Translation {
    std::vector<std::string> name_en;
    std::vector<std::string> name_de;

    static Translation decode(const platform::foundation::Decoder& decoder);

    // The German list for DE, the English one otherwise.
    const std::vector<std::string>& texts(AppConfig::Language language) const;
};

} // namespace velmora
