#pragma once

#include <functional>
#include <string>

namespace velmora {

// The identifier of one kind of catalogue record. `Record` only tells the kinds apart, so that a
// vehicle's identifier cannot be passed where an accessory's is expected.
template <class Record>
struct RecordId {
    std::string value;

    const std::string& description() const { return value; }

    bool operator==(const RecordId&) const = default;
};

// Folds `value` into `seed` so that the order of the folded values matters.
inline void hashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace velmora

template <class Record>
struct std::hash<velmora::RecordId<Record>> {
    std::size_t operator()(const velmora::RecordId<Record>& id) const noexcept {
        return std::hash<std::string>()(id.value);
    }
};
