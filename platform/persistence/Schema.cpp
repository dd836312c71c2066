/*
 * Looks up entities by name and renders a schema as the text that stores record and compare.
 */
#include "platform/persistence/Schema.h"

#include <array>

namespace platform::persistence {

namespace {
std::string typeName(AttributeType type) {
    // Indexed by the enum's value, so the order must follow AttributeType; at() throws for a value
    // beyond the list.
    static constexpr std::array names{"date", "integer", "double", "string"};
    return names.at(static_cast<size_t>(type));
}
} // namespace

std::string SchemaVersion::text() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

Schema::Schema(std::vector<Entity> entities, SchemaVersion version)
    : entities_(std::move(entities)), version_(version) {}

const Entity* Schema::entity(const std::string& name) const {
    for (const auto& entity : entities_) {
        if (entity.name == name) {
            return &entity;
        }
    }
    return nullptr;
}

// One date attribute gives "version 1.0.0; Item(timestamp: date)". Stores on disk hold this text,
// so changing its format makes them incompatible.
std::string Schema::description() const {
    std::string out = "version " + version_.text();
    for (const auto& entity : entities_) {
        out += "; " + entity.name + "(";
        for (size_t i = 0; i < entity.attributes.size(); ++i) {
            out += (i == 0 ? "" : ", ") + entity.attributes[i].name + ": " +
                   typeName(entity.attributes[i].type);
        }
        out += ")";
    }
    return out;
}

} // namespace platform::persistence
