/*
 * Reads and writes string preferences in one XML file per node below a store root. Reads go
 * through node(), which finds the node's directory and parses its file anew on each call, without
 * taking the lock. A write holds the lock while it reads the entries, changes one and puts a
 * complete new file in place of the old.
 */
#include "platform/foundation/JavaPreferencesStore.h"

#include "platform/foundation/HomeDirectory.h"
#include "platform/foundation/PreferencesLock.h"
#include "platform/foundation/PreferencesNodeName.h"
#include "platform/foundation/WholeFile.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace platform::foundation {

JavaPreferencesStore::JavaPreferencesStore(std::string_view domain,
                                           std::optional<std::filesystem::path> storeRoot)
    : storeRoot_(std::move(storeRoot)), nodePath_(preferencesNodeOfDomain(domain)) {}

JavaPreferencesStore JavaPreferencesStore::global(std::optional<std::filesystem::path> storeRoot) {
    return JavaPreferencesStore("", std::move(storeRoot));
}

std::optional<std::filesystem::path> JavaPreferencesStore::userStoreRoot() {
    auto home = HomeDirectory::javaUserHome();
    if (!home) {
        return std::nullopt;
    }
    return std::filesystem::path(*home) / ".java" / ".userPrefs";
}

std::optional<JavaPreferencesStore::Entries>
JavaPreferencesStore::node(std::string_view nodePath) const {
    if (!storeRoot_) {
        return std::nullopt;
    }
    auto directory = preferencesNodeDirectory(*storeRoot_, nodePath);
    if (!directory) {
        return std::nullopt;
    }
    auto text = readWholeFile(*directory / "prefs.xml");
    if (!text) {
        return std::nullopt;
    }
    return parsePreferencesXml(*text);
}

std::optional<std::string> JavaPreferencesStore::string(std::string_view key) const {
    auto entries = node(nodePath_);
    if (!entries) {
        return std::nullopt;
    }
    // The first entry with the key wins, the same one that setString replaces.
    for (const auto& [name, value] : *entries) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<DefaultsValue> JavaPreferencesStore::value(std::string_view key) const {
    auto text = string(key);
    return text ? std::optional<DefaultsValue>(std::move(*text)) : std::nullopt;
}

bool JavaPreferencesStore::setString(std::string_view key, std::string_view value) const {
    if (!storeRoot_) {
        return false;
    }
    auto directory = preferencesNodeDirectory(*storeRoot_, nodePath_);
    std::error_code error;
    // Only the error code counts, because create_directories also returns false when the directory
    // already exists.
    if (!directory || (std::filesystem::create_directories(*directory, error), error)) {
        return false;
    }
    // Taken before the entries are read and held until return, so that another writer using this
    // lock cannot have its change overwritten by an older copy.
    PreferencesLock lock(*storeRoot_);
    if (!lock.held()) {
        return false;
    }
    auto file = *directory / "prefs.xml";
    Entries entries;
    if (std::filesystem::exists(file, error)) {
        auto existing = node(nodePath_);
        // A file that exists but does not parse ends the write here; going on would replace its
        // contents with a single entry.
        if (!existing) {
            return false;
        }
        entries = std::move(*existing);
    }
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const auto& entry) { return entry.first == key; });
    if (found != entries.end()) {
        found->second = value;
    } else {
        entries.emplace_back(key, value);
    }
    // Lies in the same directory so that the rename stays within one file system; the process id
    // keeps two processes from sharing a name.
    auto temporary = *directory / ("prefs.xml." + std::to_string(getpid()) + ".tmp");
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << preferencesXml(entries);
        // Also catches a failed open or write, since the stream keeps its failure state. The
        // enclosing block closes the file before the rename.
        if (!stream.flush()) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // Replaces the old file in one step, so a reader without the lock sees either the old entries
    // or the new ones.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // This call overwrites the rename's error code, so the result is returned as a plain
        // false.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace platform::foundation
