#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::foundation {

// The user's preferences, kept where Java's java.util.prefs keeps its user tree on Linux
// (<home>/.java/.userPrefs/<node>/prefs.xml), so that a Java application reads and edits the very
// same values through its own preferences. A domain "com.example.app" is the node
// "/com/example/app"; the global domain is the root node.
class UserDefaults {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // Without a store root (the user has no home) nothing is read and nothing is written.
    explicit UserDefaults(std::string_view domain,
                          std::optional<std::filesystem::path> storeRoot = userStoreRoot());
    static UserDefaults global(std::optional<std::filesystem::path> storeRoot = userStoreRoot());

    // <home>/.java/.userPrefs in the home that Java's user.home names; nothing without a home.
    static std::optional<std::filesystem::path> userStoreRoot();

    // The folder of a node such as "/com/example/app/JVMOptions/", with Java's encoding of names
    // that hold characters outside its plain set; nothing for a path with an empty name.
    static std::optional<std::filesystem::path> nodeDirectory(const std::filesystem::path& root,
                                                              std::string_view nodePath);

    // The entries of any node of the store; nothing when the node is absent or its file is not
    // the preferences XML that Java writes.
    std::optional<Entries> node(std::string_view nodePath) const;

    // The entries of a prefs.xml text, in order; nothing when it is not that XML.
    static std::optional<Entries> parsePreferencesXml(std::string_view text);

    std::optional<std::string> string(std::string_view key) const;
    // Writes key = value into the domain's node, keeping its other entries. Returns false when
    // the store cannot be written or its file is unreadable (which is then left untouched).
    bool setString(std::string_view key, std::string_view value) const;

    const std::string& nodePath() const { return nodePath_; }

private:
    std::optional<std::filesystem::path> storeRoot_;
    std::string nodePath_;
};

} // namespace platform::foundation
