#include "configurator/Model/Entities.h"

#include "configurator/Model/AppDataContainer.h"
#include "configurator/Model/CatalogueLoadFailure.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/JSONDecoder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

template <class Record>
std::optional<Record> firstWithId(const std::vector<Record>& records,
                                  const typename Record::Id& id) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const Record& record) { return record.id() == id; });
    return found == records.end() ? std::nullopt : std::optional<Record>(*found);
}

// The whole file, or none when it cannot be opened or a read fails part way.
std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::string contents;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0) {
        contents.reserve(static_cast<std::size_t>(status.st_size));
    }
    char buffer[64 * 1024];
    while (true) {
        const auto count = ::read(descriptor, buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(descriptor);
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return contents;
}

} // namespace

Entities::Entities() = default;

std::optional<Vehicle> Entities::getVehicle(const Vehicle::Id& id) const {
    return firstWithId(vehicles.get(), id);
}

std::optional<Accessory> Entities::getAccessory(const Accessory::Id& id) const {
    return firstWithId(accessories.get(), id);
}

std::optional<Special> Entities::getSpecial(const Special::Id& id) const {
    return firstWithId(specials.get(), id);
}

std::vector<OrderStat::Item> Entities::getStatistics(const Vehicle::Id& vehicleId) const {
    const auto& statistics = orderStatistics.get();
    const auto found =
        std::find_if(statistics.begin(), statistics.end(),
                     [&](const OrderStat& stat) { return stat.vehicleId == vehicleId; });
    return found == statistics.end() ? std::vector<OrderStat::Item>{} : found->items;
}

void Entities::reset() {
    using namespace platform::foundation;
    const auto url = Bundle::main().url("velmora.json", "");
    if (!url) {
        fatalError(CatalogueLoadFailure::notFound);
        return;
    }
    const auto bytes = readWholeFile(*url);
    if (!bytes) {
        fatalError(CatalogueLoadFailure::unreadable);
        return;
    }
    std::optional<AppDataContainer> container;
    try {
        container = JSONDecoder().decode<AppDataContainer>(*bytes);
    } catch (const std::exception& error) {
        fatalError(CatalogueLoadFailure::decodingMessage(error));
        return;
    }
    vehicles.set(std::move(container->data.vehicles));
    accessories.set(std::move(container->data.accessories));
    specials.set(std::move(container->data.specials));
}

} // namespace velmora
