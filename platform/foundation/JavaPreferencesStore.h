#pragma once

#include "platform/foundation/PreferencesXml.h"
#include "platform/foundation/UserDefaultsStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// The user's preferences, kept where Java's java.util.prefs keeps its user tree on Linux
// (<home>/.java/.userPrefs/<node>/prefs.xml), so that a Java application reads and edits the very
// same values through its own preferences. A domain "com.example.app" is the node
// "/com/example/app"; the global domain is the root node. Every value is text.
class JavaPreferencesStore : public UserDefaultsStore {
public:
    using Entries = PreferencesEntries;

    // Without a store root (the user has no home) nothing is read and nothing is written.
    explicit JavaPreferencesStore(std::string_view domain,
                                  std::optional<std::filesystem::path> storeRoot = userStoreRoot());
    static JavaPreferencesStore
    global(std::optional<std::filesystem::path> storeRoot = userStoreRoot());

    // <home>/.java/.userPrefs in the home that Java's user.home names; nothing without a home.
    static std::optional<std::filesystem::path> userStoreRoot();

    // The entries of any node of the store; nothing when the node is absent or its file is not
    // the preferences XML that Java writes.
    std::optional<Entries> node(std::string_view nodePath) const;

    // The domain's own entry, read afresh, so that a change by Java shows at once.
    std::optional<std::string> string(std::string_view key) const;
    std::optional<DefaultsValue> value(std::string_view key) const override;

    // Writes key = value into the domain's node, keeping its other entries. Returns false when
    // the store cannot be written or its file is unreadable (which is then left untouched).
    bool setString(std::string_view key, std::string_view value) const;

    const std::string& nodePath() const { return nodePath_; }

private:
    std::optional<std::filesystem::path> storeRoot_;
    std::string nodePath_;
};

} // namespace platform::foundation
