#include "configurator/LocalizedStrings.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/StringsTable.h"

#include <map>
#include <memory>
#include <vector>

namespace velmora {

namespace {

// The tables to search, most specific first: the device locale's own folder ("de_CH"), its
// language ("de"), then English and Base.
std::vector<platform::foundation::StringsTable> tablesForDeviceLocale() {
    using platform::foundation::Bundle;
    using platform::foundation::Locale;
    using platform::foundation::StringsTable;
    std::vector<std::string> folders;
    Locale locale = Locale::current();
    if (!locale.identifier().empty()) {
        folders.push_back(locale.identifier() + ".lproj");
    }
    if (auto language = locale.languageCode()) {
        folders.push_back(*language + ".lproj");
    }
    folders.insert(folders.end(), {"en.lproj", "Base.lproj"});

    std::vector<StringsTable> tables;
    for (const auto& folder : folders) {
        if (auto file = Bundle::main().url("Localizable", "strings", folder)) {
            if (auto table = StringsTable::load(*file)) {
                tables.push_back(std::move(*table));
            }
        }
    }
    return tables;
}

} // namespace

platform::ui::Localizer LocalizedStrings::ofMainBundle() {
    auto tables = std::make_shared<const std::vector<platform::foundation::StringsTable>>(
        tablesForDeviceLocale());
    return [tables](const std::string& key) {
        for (const auto& table : *tables) {
            if (auto text = table.string(key)) {
                return *text;
            }
        }
        return key;
    };
}

} // namespace velmora
