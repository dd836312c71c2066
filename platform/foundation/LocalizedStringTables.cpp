/*
 * Finds a key's text by asking a list of tables in turn and returning the first hit. The list for
 * a table name and locale is put together once, from the .strings files that load from the
 * locale's folders, and it points into the cache of loaded files. Files that gave no table are
 * remembered too, as empty entries, so they are not tried again.
 */
#include "platform/foundation/LocalizedStringTables.h"

#include "platform/foundation/Locale.h"

namespace platform::foundation {

namespace {

// The folders a locale searches, most specific first; "" is the bundle's top level.
std::vector<std::string> languageFolders(const Locale& locale) {
    std::vector<std::string> folders;
    if (auto language = locale.languageCode()) {
        folders.push_back(locale.identifier() + ".lproj");
        folders.push_back(*language + ".lproj");
    }
    // When the language is itself "en", en.lproj comes up twice, which only searches the same
    // table again on a miss.
    folders.insert(folders.end(), {"en.lproj", "Base.lproj", ""});
    return folders;
}

} // namespace

LocalizedStringTables::LocalizedStringTables(std::filesystem::path resources)
    : resources_(std::move(resources)) {}

std::optional<std::string> LocalizedStringTables::string(std::string_view key,
                                                         std::string_view tableName,
                                                         const Locale& locale) {
    // Covers the whole loop, since both caches may be filled here and searchOrder returns a
    // reference into one.
    const std::lock_guard lock(mutex_);
    for (const StringsTable* table : searchOrder(tableName, locale)) {
        if (auto text = table->string(key)) {
            return text;
        }
    }
    return std::nullopt;
}

const LocalizedStringTables::Tables& LocalizedStringTables::searchOrder(std::string_view tableName,
                                                                        const Locale& locale) {
    auto [order, added] = searchOrders_.try_emplace({std::string(tableName), locale.identifier()});
    if (added) {
        const std::string fileName = std::string(tableName) + ".strings";
        for (const auto& folder : languageFolders(locale)) {
            if (const StringsTable* found = table(resources_ / folder / fileName)) {
                // The pointer stays good because map nodes do not move when others are added, and
                // files_ is only added to.
                order->second.push_back(found);
            }
        }
    }
    return order->second;
}

const StringsTable* LocalizedStringTables::table(const std::filesystem::path& file) {
    auto [entry, added] = files_.try_emplace(file);
    if (added) {
        entry->second = StringsTable::load(file);
    }
    return entry->second ? &*entry->second : nullptr;
}

} // namespace platform::foundation
