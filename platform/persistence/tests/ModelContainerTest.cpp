/*
 * Runs containers against real files and in memory, covering creation, reopening, refusal and the
 * default path. itemSchema and onDisk build matching schemas by default, because a container
 * rejects entities it does not know and a store reopens when its recorded description equals the
 * expected one. Passing another version is how a test produces an incompatible store.
 */
#include "platform/persistence/ModelContainer.h"

#include "testsupport/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

namespace fs = std::filesystem;
using namespace platform::persistence;

namespace {

Schema itemSchema(SchemaVersion version = {1, 0, 0}) {
    return Schema({{"Item", {{"timestamp", AttributeType::Date}}}}, version);
}

ModelConfiguration onDisk(const fs::path& file, Schema schema = itemSchema()) {
    ModelConfiguration configuration{.schema = std::move(schema)};
    configuration.url = file;
    return configuration;
}

// Binary mode keeps the bytes as they are, so comparing two results shows whether the file
// changed.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ModelContainerTest : public ::testing::Test {
protected:
    // Declared before folder_, whose initializer reads its path.
    testsupport::TemporaryFolder temporary_{"model-container"};
    fs::path folder_ = temporary_.path();
};

TEST_F(ModelContainerTest, AFirstStartCreatesAnEmptyStoreThatKeepsSavedObjects) {
    // Nothing here creates "app"; the store makes its parent folder while opening.
    fs::path file = folder_ / "app" / "default.store";
    {
        ModelContainer container(itemSchema(), {onDisk(file)});
        EXPECT_TRUE(container.mainContext().fetch("Item").empty());
        container.mainContext().insert("Item", {1700000000.5});
        EXPECT_TRUE(container.mainContext().hasChanges());
        container.mainContext().save();
    }
    // The first container is closed by now, so the object has to come from the file.
    ModelContainer reopened(itemSchema(), {onDisk(file)});
    auto items = reopened.mainContext().fetch("Item");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(items[0].persistentId, 0);
    // A fraction of .5 is exact in binary, so the value survives the REAL column and needs no
    // tolerance.
    EXPECT_EQ(std::get<double>(items[0].values.at(0)), 1700000000.5);
}

TEST_F(ModelContainerTest, FilesThatAreNotACompatibleStoreAreRefusedAndLeftUntouched) {
    fs::path textFile = folder_ / "text.store";
    std::ofstream(textFile) << "these are not the bytes of a database\n";

    fs::path foreignDatabase = folder_ / "foreign.store";
    {
        sqlite3* db = nullptr;
        sqlite3_open(foreignDatabase.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Made and closed at once, this store records version 0.9.0, which differs from the 1.0.0
    // expected below.
    fs::path olderModel = folder_ / "older.store";
    { ModelContainer older(itemSchema({0, 9, 0}), {onDisk(olderModel, itemSchema({0, 9, 0}))}); }

    struct Case {
        fs::path file;
        std::string expectedReason;
    };
    // The three files fail at successive checks: the text file at the first query, the foreign
    // database at the search for the metadata table, the older store at the comparison of
    // descriptions.
    for (const auto& [file, reason] : std::vector<Case>{{textFile, "not a database"},
                                                        {foreignDatabase, "not a model store"},
                                                        {olderModel, "no migration plan"}}) {
        std::string before = contents(file);
        try {
            ModelContainer container(itemSchema(), {onDisk(file)});
            ADD_FAILURE() << file << " was accepted";
        } catch (const ModelContainerError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
        EXPECT_EQ(contents(file), before) << file;
    }
}

TEST_F(ModelContainerTest, AStoreThatAllowsNoSavingRefusesToSave) {
    ModelConfiguration readOnly{
        .schema = itemSchema(), .isStoredInMemoryOnly = true, .allowsSave = false};
    ModelContainer container(itemSchema(), {readOnly});
    container.mainContext().insert("Item", {1.0});
    // The insert before this is accepted because the object just waits in the context; allowsSave
    // is looked at during save().
    EXPECT_THROW(container.mainContext().save(), ModelContainerError);
    // No store holds "Order", so storeFor throws before the number of values is checked.
    EXPECT_THROW(container.mainContext().insert("Order", {}), ModelContainerError);
}

TEST(ModelConfiguration, DefaultStoreLivesUnderTheDataHome) {
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    // The variable starts with '/', so HOME is not consulted, and the omitted store name becomes
    // "default".
    EXPECT_EQ(ModelConfiguration::defaultStoreURL("iOS_Velmora"),
              fs::path("/data/home/iOS_Velmora/default.store"));
}

} // namespace
