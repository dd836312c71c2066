#pragma once

#include "platform/persistence/SqliteStore.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::persistence {

class ModelContainer;

// The working set of a container: new objects wait here until save() writes them to their store.
class ModelContext {
public:
    explicit ModelContext(ModelContainer& container) : container_(container) {}

    // Adds a new object of `entity` with its attribute values in the entity's order.
    void insert(const std::string& entity, std::vector<AttributeValue> values);
    // The saved objects of `entity`, then the unsaved ones (with persistent id 0).
    std::vector<StoredObject> fetch(const std::string& entity) const;
    bool hasChanges() const { return !pending_.empty(); }
    // Throws ModelContainerError when a store refuses (or its configuration allows no saving).
    void save();

private:
    ModelContainer& container_;
    std::map<std::string, std::vector<StoredObject>> pending_;
};

} // namespace platform::persistence
