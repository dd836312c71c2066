// The standard user defaults and folders of a real desktop: the user's preferences store that the
// launcher shares with Java, and the XDG folders.
#include "platform/desktop/x11/ColorScheme.h"
#include "platform/desktop/x11/LauncherBundle.h"
#include "platform/desktop/x11/ProcessFacts.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/foundation/HomeDirectory.h"
#include "platform/foundation/JavaPreferencesStore.h"
#include "platform/foundation/StandardFolders.h"

#include <algorithm>
#include <unistd.h>

namespace platform::desktop {

namespace {

// The domain of this process: its bundle's identifier when the launcher started it, else the
// name of its executable, as for a bare program on the platform.
std::string applicationDomain() {
    auto facts = ProcessFacts::read(static_cast<int>(getpid()));
    if (facts && facts->executablePath) {
        if (auto bundle = LauncherBundle::of(*facts->executablePath);
            bundle && bundle->identifier) {
            return *bundle->identifier;
        }
        return std::filesystem::path(*facts->executablePath).filename().string();
    }
    return facts && facts->command ? *facts->command : std::string("unknown");
}

void set(ValueDictionary& values, const std::string& key, Value value) {
    auto found = std::find_if(values.entries.begin(), values.entries.end(),
                              [&](const auto& entry) { return entry.first == key; });
    if (found != values.entries.end()) {
        found->second = std::move(value);
    } else {
        values.entries.emplace_back(key, std::move(value));
    }
}

// A node that cannot be read or is not the XML the store writes counts as empty; it is only ever
// read here, so nothing of it is lost.
void addNode(ValueDictionary& values, const foundation::JavaPreferencesStore& store) {
    for (auto& [key, value] :
         store.node(store.nodePath()).value_or(foundation::JavaPreferencesStore::Entries{})) {
        set(values, key, value);
    }
}

} // namespace

// Read afresh on every call, so that a change by Java or by the launcher shows at once. The
// reference stays valid until the next call, which the bridge makes from the same thread.
const UserDefaults& X11Desktop::userDefaults() {
    ValueDictionary values;
    addNode(values, foundation::JavaPreferencesStore::global());
    addNode(values, foundation::JavaPreferencesStore(applicationDomain()));
    auto style = std::find_if(values.entries.begin(), values.entries.end(), [](const auto& entry) {
        return entry.first == "AppleInterfaceStyle";
    });
    if (style != values.entries.end()) {
        values.entries.erase(style);
    }
    if (desktopColorScheme() == ColorScheme::Dark) {
        values.entries.emplace_back("AppleInterfaceStyle", "Dark");
    }
    std::lock_guard lock(settingsMutex_);
    userDefaults_ = userDefaultsOf(std::move(values));
    return userDefaults_;
}

// The user and local domains from XDG; the platform's network and system domains have no
// counterpart here.
std::vector<std::string> X11Desktop::searchPaths(int directory, unsigned domainMask,
                                                 bool expandTilde) {
    using foundation::StandardFolders;
    std::vector<std::string> paths;
    auto home = foundation::HomeDirectory::environmentFirst();
    for (auto domain : {StandardFolders::Domain::User, StandardFolders::Domain::Local}) {
        if (!(domainMask & static_cast<unsigned>(domain))) {
            continue;
        }
        auto path =
            StandardFolders::firstPath(static_cast<StandardFolders::Directory>(directory), domain);
        if (!path) {
            continue;
        }
        if (!expandTilde && home && domain == StandardFolders::Domain::User &&
            (*path == *home || path->starts_with(*home + "/"))) {
            path = "~" + path->substr(home->size());
        }
        paths.push_back(*path);
    }
    return paths;
}

} // namespace platform::desktop
