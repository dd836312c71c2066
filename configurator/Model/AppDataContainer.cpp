/*
 * Unwraps the outer object of the catalogue file and hands its "data" value to AppData's decoding.
 */
#include "configurator/Model/AppDataContainer.h"

#include "platform/foundation/JSONDecoder.h"

namespace velmora {

AppDataContainer AppDataContainer::decode(const platform::foundation::Decoder& decoder) {
    return {decoder.container("AppDataContainer").decode<AppData>("data")};
}

} // namespace velmora
