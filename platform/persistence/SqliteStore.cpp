/*
 * Keeps the objects of a schema in a SQLite database, with one table per entity and a metadata
 * table that records the schema's description. The constructor opens the file, then either creates
 * the tables in an empty database or compares the recorded description with the expected one.
 * After that, fetch() and insert() build their SQL from the entity's attributes, whose order ties
 * values to columns. The errors raised here are ModelContainerErrors that name the store's
 * location.
 */
#include "platform/persistence/SqliteStore.h"

#include "platform/persistence/ModelContainerError.h"

#include <sqlite3.h>

namespace platform::persistence {

namespace {

constexpr const char* metadataTable = "store_metadata";

// Doubles inner quotes, so a"b becomes "a""b" and stays one identifier. SQL cannot take table or
// column names as bound parameters, so they are spliced into the text.
std::string quoted(const std::string& identifier) {
    std::string out = "\"";
    for (char c : identifier) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

std::string columnType(AttributeType type) {
    switch (type) {
    case AttributeType::Integer:
        return "INTEGER";
    case AttributeType::String:
        return "TEXT";
    // Dates share the floating-point column type, so a date is passed in and read back as a
    // double.
    case AttributeType::Date:
    case AttributeType::Double:
        return "REAL";
    }
    return "BLOB";
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql, const std::string& location) : db_(db) {
        // On failure SQLite leaves statement_ null, so nothing is left to finalize when the
        // constructor throws and the destructor does not run.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            throw ModelContainerError("The store at " + location +
                                      " cannot be read: " + sqlite3_errmsg(db) + ".");
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    int step() const { return sqlite3_step(statement_); }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Parameter indexes start at 1, unlike the column indexes below. SQLITE_TRANSIENT makes SQLite
// copy the text, so the value need not outlive the call.
void bind(sqlite3_stmt* statement, int index, const AttributeValue& value) {
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(statement, index, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        sqlite3_bind_double(statement, index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(statement, index, text->c_str(), static_cast<int>(text->size()),
                          SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

// Goes by the type SQLite actually stored, not by the declared attribute type; NULL and blobs both
// come back as monostate. An integer 1 put into a REAL column comes back as the double 1.0.
AttributeValue column(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return static_cast<int64_t>(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, index);
    case SQLITE_TEXT:
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                           static_cast<size_t>(sqlite3_column_bytes(statement, index)));
    default:
        return std::monostate{};
    }
}

} // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, const Schema& schema)
    : location_(file.empty() ? std::string("memory") : file.string()), schema_(schema) {
    if (!file.empty() && file.has_parent_path()) {
        std::error_code ignored; // opening below reports what matters
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    std::string target = file.empty() ? std::string(":memory:") : file.string();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(target.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open can still hand out a handle that has to be closed; the reason is copied
        // first because its text belongs to the handle.
        std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw ModelContainerError("The store at " + location_ + " cannot be opened: " + reason +
                                  ".");
    }
    // Waits up to 5000 ms for another connection's lock before giving up.
    sqlite3_busy_timeout(db_, 5000);
    try {
        // SQLite opens files lazily, so this first query is what detects a file that is no
        // database. A count of 0 means an empty database, which becomes a store; otherwise the
        // content has to match the schema.
        Statement tables(db_, "SELECT count(*) FROM sqlite_master", location_);
        if (tables.step() != SQLITE_ROW) {
            throw ModelContainerError("The file at " + location_ +
                                      " is not a model store: " + sqlite3_errmsg(db_) + ".");
        }
        if (sqlite3_column_int64(tables.get(), 0) == 0) {
            createStore();
        } else {
            checkCompatible();
        }
    } catch (...) {
        // The destructor does not run when the constructor throws, so the handle is closed here.
        // The statement of the try block is finalized by then, which sqlite3_close needs to
        // succeed.
        sqlite3_close(db_);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    sqlite3_close(db_);
}

void SqliteStore::execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string reason = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw ModelContainerError("The store at " + location_ + " cannot be written: " + reason +
                                  ".");
    }
}

// Writes the tables and the description in one transaction, so a failure does not leave a
// half-made store behind. IMMEDIATE takes the write lock at the start instead of at the first
// write.
void SqliteStore::createStore() {
    execute("BEGIN IMMEDIATE");
    try {
        execute(std::string("CREATE TABLE ") + metadataTable +
                " (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        {
            Statement insert(db_,
                             std::string("INSERT INTO ") + metadataTable + " VALUES ('schema', ?)",
                             location_);
            std::string description = schema_.description();
            sqlite3_bind_text(insert.get(), 1, description.c_str(), -1, SQLITE_TRANSIENT);
            if (insert.step() != SQLITE_DONE) {
                throw ModelContainerError("The store at " + location_ +
                                          " cannot be written: " + sqlite3_errmsg(db_) + ".");
            }
        }
        for (const auto& entity : schema_.entities()) {
            // Item with one date gives CREATE TABLE "Item" (pk INTEGER PRIMARY KEY, "timestamp"
            // REAL). Such a pk is the rowid, which SQLite fills in when an insert leaves it out.
            std::string sql = "CREATE TABLE " + quoted(entity.name) + " (pk INTEGER PRIMARY KEY";
            for (const auto& attribute : entity.attributes) {
                sql += ", " + quoted(attribute.name) + " " + columnType(attribute.type);
            }
            execute(sql + ")");
        }
        execute("COMMIT");
    } catch (...) {
        // Does not go through execute(), which could throw and replace the original error.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteStore::checkCompatible() {
    Statement hasMetadata(
        db_,
        std::string("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '") +
            metadataTable + "'",
        location_);
    if (hasMetadata.step() != SQLITE_ROW || sqlite3_column_int64(hasMetadata.get(), 0) == 0) {
        throw ModelContainerError("The file at " + location_ +
                                  " is a database but not a model store of this app.");
    }
    Statement read(db_, std::string("SELECT value FROM ") + metadataTable + " WHERE key = 'schema'",
                   location_);
    // Stays empty when the row is absent and then cannot equal a description, since those begin
    // with "version ".
    std::string stored;
    if (read.step() == SQLITE_ROW) {
        stored = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
    }
    if (stored != schema_.description()) {
        throw ModelContainerError("The store at " + location_ + " holds the model \"" + stored +
                                  "\", which is not compatible with the app's model \"" +
                                  schema_.description() + "\", and there is no migration plan.");
    }
}

std::vector<StoredObject> SqliteStore::fetch(const Entity& entity) const {
    std::string sql = "SELECT pk";
    for (const auto& attribute : entity.attributes) {
        sql += ", " + quoted(attribute.name);
    }
    Statement select(db_, sql + " FROM " + quoted(entity.name) + " ORDER BY pk", location_);
    std::vector<StoredObject> objects;
    while (select.step() == SQLITE_ROW) {
        StoredObject object;
        object.persistentId = sqlite3_column_int64(select.get(), 0);
        for (size_t i = 0; i < entity.attributes.size(); ++i) {
            // Column 0 is the pk, so attribute i sits at i + 1.
            object.values.push_back(column(select.get(), static_cast<int>(i) + 1));
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

// Stores all objects or none, since a failure rolls back those before it. The ids come back in the
// order of the objects; a persistentId already set in them is not looked at.
std::vector<int64_t> SqliteStore::insert(const Entity& entity,
                                         const std::vector<StoredObject>& objects) {
    std::string columns;
    std::string placeholders;
    for (const auto& attribute : entity.attributes) {
        columns += (columns.empty() ? "" : ", ") + quoted(attribute.name);
        placeholders += placeholders.empty() ? "?" : ", ?";
    }
    std::vector<int64_t> ids;
    execute("BEGIN IMMEDIATE");
    try {
        Statement insert(db_,
                         "INSERT INTO " + quoted(entity.name) + " (" + columns + ") VALUES (" +
                             placeholders + ")",
                         location_);
        for (const auto& object : objects) {
            // A statement must be reset before it is bound again. Reset keeps the old bindings, so
            // an object with too few values would take over those of the one before;
            // ModelContext::insert checks the count beforehand.
            sqlite3_reset(insert.get());
            for (size_t i = 0; i < object.values.size(); ++i) {
                bind(insert.get(), static_cast<int>(i) + 1, object.values[i]);
            }
            if (insert.step() != SQLITE_DONE) {
                throw ModelContainerError("The store at " + location_ +
                                          " cannot be written: " + sqlite3_errmsg(db_) + ".");
            }
            ids.push_back(sqlite3_last_insert_rowid(db_));
        }
        execute("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return ids;
}

} // namespace platform::persistence
