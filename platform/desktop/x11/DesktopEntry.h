#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {

// An application's XDG desktop entry: what names it and how its windows and process are told.
struct DesktopEntry {
    std::string id;                            // "org.example.App" of "org.example.App.desktop"
    std::string path;                          // the file
    std::optional<std::string> name;           // in the user's language when the entry has it
    std::optional<std::string> startupWMClass; // the WM_CLASS its windows carry
    std::optional<std::string> executable;     // the program Exec (or TryExec) starts

    // Nothing when the file is unreadable, malformed, hidden or not an application's entry.
    static std::optional<DesktopEntry> load(const std::string& path, const std::string& id);
};

// The desktop entries visible to this user: $XDG_DATA_HOME/applications first, then those of
// $XDG_DATA_DIRS in order; an id found twice is the first one's.
class DesktopEntries {
public:
    static DesktopEntries scan();

    const DesktopEntry* withId(const std::string& id) const;
    // By StartupWMClass, else by an id equal to the class ignoring case.
    const DesktopEntry* withWindowClass(const std::string& windowClass) const;
    // By the file name of the program its Exec line starts.
    const DesktopEntry* withExecutable(const std::string& executablePath) const;

private:
    std::vector<DesktopEntry> entries_;
};

} // namespace platform::desktop
