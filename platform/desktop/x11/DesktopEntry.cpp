/*
 * Collects the application entries found in the user's and the system's data folders and finds one
 * by id, window class or executable name. A scan walks the folders in order of precedence, derives
 * an id from each file's relative path and loads the file through GLib's key file parser. Entries
 * stay in the order found, so each lookup returns the match of highest precedence. The lookups
 * return pointers into the collection, which must outlive them.
 */
#include "platform/desktop/x11/DesktopEntry.h"

#include "platform/foundation/HomeDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <glib.h>
#include <memory>
#include <set>
#include <strings.h>

namespace platform::desktop {

namespace {

namespace fs = std::filesystem;

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

constexpr const char* group = "Desktop Entry";

// Treats an empty value like a missing key, so callers test for one case only. With localized set,
// the null locale makes GLib choose by the user's current languages and fall back to the
// untranslated value. GLib allocates the string, hence the copy and g_free.
std::optional<std::string> keyString(GKeyFile* file, const char* key, bool localized) {
    char* value = localized ? g_key_file_get_locale_string(file, group, key, nullptr, nullptr)
                            : g_key_file_get_string(file, group, key, nullptr);
    if (!value) {
        return std::nullopt;
    }
    std::string result(value);
    g_free(value);
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

// The file name of the program a command line starts, past an "env VAR=value" prefix.
std::optional<std::string> programOf(const std::string& commandLine) {
    int count = 0;
    char** words = nullptr;
    if (!g_shell_parse_argv(commandLine.c_str(), &count, &words, nullptr)) {
        return std::nullopt;
    }
    std::optional<std::string> program;
    int index = 0;
    // Compares the file name only, so "/usr/bin/env" counts too. For "env LANG=C /usr/bin/foo %U"
    // the loop skips word 1, stops at word 2 and the result is "foo".
    if (count > 0 && fs::path(words[0]).filename() == "env") {
        for (index = 1;
             index < count && std::string_view(words[index]).find('=') != std::string_view::npos;
             ++index) {
        }
    }
    // The index reaches count when nothing follows the assignments, and then there is no program
    // to name.
    if (index < count) {
        program = fs::path(words[index]).filename().string();
    }
    g_strfreev(words);
    return program;
}

// Lists the user's folder before the system's; scan relies on this order to let the user's entries
// win.
std::vector<std::string> dataFolders() {
    std::vector<std::string> folders;
    // A relative or empty XDG_DATA_HOME is ignored in favour of the home folder's default.
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home == '/') {
        folders.emplace_back(home);
    } else if (auto userHome = foundation::HomeDirectory::environmentFirst()) {
        folders.push_back(*userHome + "/.local/share");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    // Splits at colons. For the last part find gives npos, which min turns into the list's size,
    // so start ends up past it and the loop stops. Empty and relative parts are dropped:
    // "/a::b:/c" yields "/a" and "/c".
    for (std::size_t start = 0; start <= list.size();) {
        auto end = std::min(list.find(':', start), list.size());
        auto folder = list.substr(start, end - start);
        if (folder.starts_with('/')) {
            folders.push_back(folder);
        }
        start = end + 1;
    }
    return folders;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::load(const std::string& path, const std::string& id) {
    KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, nullptr) ||
        !g_key_file_has_group(file.get(), group)) {
        return std::nullopt;
    }
    // A missing Type compares unequal and is rejected as well, while a missing Hidden key reads as
    // false.
    if (keyString(file.get(), "Type", false) != "Application" ||
        g_key_file_get_boolean(file.get(), group, "Hidden", nullptr)) {
        return std::nullopt;
    }
    DesktopEntry entry;
    entry.id = id;
    entry.path = path;
    entry.name = keyString(file.get(), "Name", true);
    entry.startupWMClass = keyString(file.get(), "StartupWMClass", false);
    if (auto exec = keyString(file.get(), "Exec", false)) {
        entry.executable = programOf(*exec);
    }
    // Reached when Exec is missing, empty, cannot be parsed or names no program.
    if (!entry.executable) {
        if (auto tryExec = keyString(file.get(), "TryExec", false)) {
            entry.executable = fs::path(*tryExec).filename().string();
        }
    }
    return entry;
}

DesktopEntries DesktopEntries::scan() {
    DesktopEntries result;
    std::set<std::string> seen;
    for (const auto& folder : dataFolders()) {
        fs::path applications = fs::path(folder) / "applications";
        std::error_code error;
        fs::recursive_directory_iterator walk(applications, error), end;
        // A folder that does not exist sets error at once, so its walk is skipped and the scan
        // goes on with the next folder.
        for (; !error && walk != end; walk.increment(error)) {
            const fs::path& file = walk->path();
            if (file.extension() != ".desktop" || !walk->is_regular_file(error)) {
                continue;
            }
            // Entries in subfolders have ids with the folders joined by '-'.
            std::string id = file.lexically_relative(applications).replace_extension().string();
            std::replace(id.begin(), id.end(), '/', '-');
            // The id is claimed before the file is loaded. A user's entry that load rejects, such
            // as one with Hidden=true, therefore still masks a system entry with the same id.
            if (!seen.insert(id).second) {
                continue;
            }
            if (auto entry = DesktopEntry::load(file.string(), id)) {
                result.entries_.push_back(std::move(*entry));
            }
        }
    }
    return result;
}

const DesktopEntry* DesktopEntries::withId(const std::string& id) const {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const DesktopEntry& entry) { return entry.id == id; });
    return found == entries_.end() ? nullptr : &*found;
}

const DesktopEntry* DesktopEntries::withWindowClass(const std::string& windowClass) const {
    // A full pass of its own, so that an explicit StartupWMClass anywhere in the list beats an
    // earlier entry whose id merely resembles the class.
    for (const auto& entry : entries_) {
        if (entry.startupWMClass == windowClass) {
            return &entry;
        }
    }
    for (const auto& entry : entries_) {
        if (strcasecmp(entry.id.c_str(), windowClass.c_str()) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

const DesktopEntry* DesktopEntries::withExecutable(const std::string& executablePath) const {
    auto program = fs::path(executablePath).filename().string();
    for (const auto& entry : entries_) {
        if (entry.executable == program) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace platform::desktop
