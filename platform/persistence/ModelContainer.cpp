/*
 * Opens one SQLite store per configuration and routes the context's work to them by entity name.
 * Inserted objects stay in the context's pending map until save() hands them to the store that
 * storeFor finds, while fetch() joins what is stored with what is pending. The opened stores keep
 * pointers into configurations_, so that vector must not change after construction.
 */
#include "platform/persistence/ModelContainer.h"

namespace platform::persistence {

ModelContainer::ModelContainer(Schema schema, std::vector<ModelConfiguration> configurations)
    : schema_(std::move(schema)), configurations_(std::move(configurations)) {
    if (configurations_.empty()) {
        throw ModelContainerError("A model container needs at least one configuration.");
    }
    for (const auto& configuration : configurations_) {
        for (const auto& entity : configuration.schema.entities()) {
            // The check compares names; the attributes used later are those of the configuration's
            // own schema.
            if (schema_.entity(entity.name) == nullptr) {
                throw ModelContainerError("The configuration's model type \"" + entity.name +
                                          "\" is not part of the container's schema.");
            }
        }
        // An empty path is how SqliteStore is told to work in memory, so a URL set on an in-memory
        // configuration is ignored.
        std::filesystem::path file =
            configuration.isStoredInMemoryOnly ? std::filesystem::path() : configuration.url;
        if (!configuration.isStoredInMemoryOnly && file.empty()) {
            throw ModelContainerError("An on-disk configuration needs the URL of its store.");
        }
        stores_.push_back(
            {&configuration, std::make_unique<SqliteStore>(file, configuration.schema)});
    }
    mainContext_ = std::make_unique<ModelContext>(*this);
}

// Searches in configuration order, so the first store wins when two hold the same entity name.
std::pair<ModelContainer::OpenStore*, const Entity*>
ModelContainer::storeFor(const std::string& entity) {
    for (auto& open : stores_) {
        if (const Entity* found = open.configuration->schema.entity(entity)) {
            return {&open, found};
        }
    }
    throw ModelContainerError("No store of this container holds the model type \"" + entity +
                              "\".");
}

void ModelContext::insert(const std::string& entity, std::vector<AttributeValue> values) {
    auto [open, description] = container_.storeFor(entity);
    if (values.size() != description->attributes.size()) {
        throw ModelContainerError("An object of \"" + entity + "\" needs " +
                                  std::to_string(description->attributes.size()) +
                                  " attribute values.");
    }
    pending_[entity].push_back({0, std::move(values)});
}

std::vector<StoredObject> ModelContext::fetch(const std::string& entity) const {
    auto [open, description] = container_.storeFor(entity);
    auto objects = open->store->fetch(*description);
    if (auto waiting = pending_.find(entity); waiting != pending_.end()) {
        objects.insert(objects.end(), waiting->second.begin(), waiting->second.end());
    }
    return objects;
}

// Each entity is written in its own transaction and leaves pending_ once that has succeeded. If a
// later one throws, the earlier ones stay saved, and the failed one and those after it remain
// pending for another save().
void ModelContext::save() {
    for (auto entry = pending_.begin(); entry != pending_.end();) {
        auto [open, description] = container_.storeFor(entry->first);
        if (!open->configuration->allowsSave) {
            throw ModelContainerError("The store of \"" + entry->first +
                                      "\" does not allow saving.");
        }
        open->store->insert(*description, entry->second);
        entry = pending_.erase(entry);
    }
}

} // namespace platform::persistence
