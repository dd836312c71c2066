#pragma once

#include "platform/persistence/ModelConfiguration.h"
#include "platform/persistence/ModelContainerError.h"
#include "platform/persistence/ModelContext.h"
#include "platform/persistence/Schema.h"
#include "platform/persistence/SqliteStore.h"

#include <memory>
#include <vector>

namespace platform::persistence {

// The persistent stores of an app for one schema, and the main context that works on them.
// Creating it opens (or creates) every configuration's store; a store that exists but does not
// hold this schema is refused with ModelContainerError and left untouched.
class ModelContainer {
public:
    ModelContainer(Schema schema, std::vector<ModelConfiguration> configurations);
    ModelContainer(const ModelContainer&) = delete;
    ModelContainer& operator=(const ModelContainer&) = delete;

    const Schema& schema() const { return schema_; }
    const std::vector<ModelConfiguration>& configurations() const { return configurations_; }
    ModelContext& mainContext() { return *mainContext_; }

private:
    friend class ModelContext;
    struct OpenStore {
        const ModelConfiguration* configuration;
        std::unique_ptr<SqliteStore> store;
    };
    // The store holding `entity`, and its entity description; throws for an unknown entity.
    std::pair<OpenStore*, const Entity*> storeFor(const std::string& entity);

    Schema schema_;
    std::vector<ModelConfiguration> configurations_;
    std::vector<OpenStore> stores_;
    std::unique_ptr<ModelContext> mainContext_;
};

} // namespace platform::persistence
