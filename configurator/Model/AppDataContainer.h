#pragma once

#include "configurator/Model/AppData.h"

namespace platform::foundation {
class Decoder;
}

namespace velmora {

// The top level of the catalogue file: {"data": {...}}.
struct AppDataContainer {
    AppData data;

    static AppDataContainer decode(const platform::foundation::Decoder& decoder);
};

} // namespace velmora
