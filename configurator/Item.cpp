/*
 * Describes to the store how an Item is kept.
 */
#include "configurator/Item.h"

namespace velmora {

platform::persistence::Entity Item::entity() {
    return {"Item", {{"timestamp", platform::persistence::AttributeType::Date}}};
}

} // namespace velmora
