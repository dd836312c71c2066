#pragma once

#include "platform/persistence/Schema.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace platform::persistence {

using AttributeValue = std::variant<std::monostate, int64_t, double, std::string>;

struct StoredObject {
    int64_t persistentId = 0;           // 0 until saved
    std::vector<AttributeValue> values; // in the entity's attribute order
};

// One SQLite file holding the objects of a schema. Opening checks that the file is a store of
// exactly this schema, or an empty database that becomes one; anything else is refused and left
// as it was.
class SqliteStore {
public:
    // Throws ModelContainerError. An empty path opens a private in-memory database.
    SqliteStore(const std::filesystem::path& file, const Schema& schema);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::vector<StoredObject> fetch(const Entity& entity) const;
    // Writes the objects in one transaction and returns their persistent ids.
    std::vector<int64_t> insert(const Entity& entity, const std::vector<StoredObject>& objects);

private:
    void createStore();
    void checkCompatible();
    void execute(const std::string& sql);

    sqlite3* db_ = nullptr;
    std::string location_;
    const Schema& schema_;
};

} // namespace platform::persistence
