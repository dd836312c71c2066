/*
 * Loads a fresh catalogue and writes it out as tab-separated text: vehicles first, then specials,
 * then accessories. The exit code depends on whether the output could be written.
 */
#include "configurator/CheckCommand.h"

#include "configurator/Model/Entities.h"
#include "configurator/Model/PriceFormatter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velmora {

namespace {

// The included accessory ids in plain character order, each quoted so that the empty id shows.
std::string quotedAccessoryIds(const Special& special) {
    // Copied and sorted so that the output does not depend on the order in which the special
    // stores its ids.
    std::vector<std::string> ids;
    for (const auto& id : special.accessories()) {
        ids.push_back(id.value);
    }
    std::sort(ids.begin(), ids.end());
    std::string text;
    for (const auto& id : ids) {
        // Even an empty id adds two quotes, so the text is empty only before the first one. The
        // ids "" and "A1" give `"" "A1"`.
        if (!text.empty()) {
            text += ' ';
        }
        text += '"' + id + '"';
    }
    return text;
}

} // namespace

void printCatalogue(const Entities& entities, std::ostream& out) {
    for (const auto& vehicle : entities.vehicles.get()) {
        out << "vehicle\t" << vehicle.idString() << '\t' << vehicle.name() << '\t'
            << vehicle.formattedPrice() << '\n';
    }
    for (const auto& special : entities.specials.get()) {
        out << "special\t" << special.name() << '\t'
            << PriceFormatter::format(special.price(), AppConfig::Language::DE) << '\t'
            << quotedAccessoryIds(special) << '\n';
    }
    for (const auto& accessory : entities.accessories.get()) {
        out << "accessory\t" << accessory.idString() << '\t' << accessory.name() << '\t'
            << accessory.formattedPrice() << '\n';
    }
}

int runCheckCommand(std::ostream& out) {
    Entities entities;
    entities.reset();
    printCatalogue(entities, out);
    // Flushing first lets a late write error show in the stream's state, which decides the exit
    // code.
    out.flush();
    return out ? 0 : 1;
}

} // namespace velmora
