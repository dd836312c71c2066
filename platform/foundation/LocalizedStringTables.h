#pragma once

#include "platform/foundation/StringsTable.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::foundation {

class Locale;

// The string tables of one bundle. A bundle does not change while the program runs, so each file
// is read (and a faulty one reported) at most once, and each locale's search order is worked out
// once. Safe to use from several threads.
class LocalizedStringTables {
public:
    explicit LocalizedStringTables(std::filesystem::path resources);

    // The text for key in the table named tableName, searched in the .lproj folders of the
    // locale ("de_CH", then "de"), then English and Base, then the bundle's top level; none when
    // no table has it.
    std::optional<std::string> string(std::string_view key, std::string_view tableName,
                                      const Locale& locale);

private:
    using Tables = std::vector<const StringsTable*>;

    const Tables& searchOrder(std::string_view tableName, const Locale& locale);
    const StringsTable* table(const std::filesystem::path& file);

    std::filesystem::path resources_;
    std::mutex mutex_;
    std::map<std::filesystem::path, std::optional<StringsTable>> files_;
    // By table name and locale identifier.
    std::map<std::pair<std::string, std::string>, Tables> searchOrders_;
};

} // namespace platform::foundation
