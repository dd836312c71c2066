#pragma once

#include <string>
#include <vector>

namespace platform::persistence {

enum class AttributeType { Date, Integer, Double, String };

struct Attribute {
    std::string name;
    AttributeType type;
    bool operator==(const Attribute&) const = default;
};

// One model type: its name and its stored attributes, in order.
struct Entity {
    std::string name;
    std::vector<Attribute> attributes;
    bool operator==(const Entity&) const = default;
};

struct SchemaVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    std::string text() const;
    bool operator==(const SchemaVersion&) const = default;
};

// The model types a store holds, with the version of that model.
class Schema {
public:
    Schema(std::vector<Entity> entities, SchemaVersion version);

    const std::vector<Entity>& entities() const { return entities_; }
    const SchemaVersion& version() const { return version_; }
    const Entity* entity(const std::string& name) const;

    // A text that changes whenever the version or any entity or attribute changes; a store is
    // compatible with a schema when their descriptions are equal.
    std::string description() const;

private:
    std::vector<Entity> entities_;
    SchemaVersion version_;
};

} // namespace platform::persistence
