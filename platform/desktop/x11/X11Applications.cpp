// Running applications: the processes of this user that own top-level windows, told apart by
// the windows' _NET_WM_PID, named by their desktop entries, plus the calling process.
#include "platform/desktop/x11/DesktopEntry.h"
#include "platform/desktop/x11/LauncherBundle.h"
#include "platform/desktop/x11/ProcessFacts.h"
#include "platform/desktop/x11/X11ClientWindows.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/desktop/x11/X11Properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <unistd.h>

namespace platform::desktop {

namespace {

// What readWindow() learns about one window. The optional names stay empty when the window lacks
// the property, and entryOf() tries them in turn.
struct OwnedWindow {
    int pid = 0;
    bool mapped = false;
    bool iconic = false;
    std::optional<std::string> applicationId; // a GTK application's id, its desktop entry's too
    std::optional<std::string> windowClass;
    std::optional<std::string> instanceName;
};

// The windows that share one pid; active is set when one of them is the active window.
struct WindowsOfProcess {
    std::vector<OwnedWindow> windows;
    bool active = false;
};

// Property values arrive as longs, so the atom is cast to the same type before comparing.
bool hasAtom(const std::vector<long>& atoms, Atom wanted) {
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(wanted)) != atoms.end();
}

// The buffer starts zeroed and its last byte is never offered to gethostname, so the result is
// terminated even if the name is cut at 255 characters.
std::string hostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// Reads the facts about one window, or nothing when it has no positive pid, names another host as
// its client machine, or has vanished. A window that names no machine is taken as local.
std::optional<OwnedWindow> readWindow(X11Connection& connection, Window window,
                                      const std::string& host) {
    auto pid = cardinalProperty(connection, window, connection.atom("_NET_WM_PID"));
    if (pid.empty() || pid.front() <= 0) {
        return std::nullopt;
    }
    // A pid of another machine names some unrelated process of ours.
    auto machine = stringProperty(connection, window, XA_WM_CLIENT_MACHINE, AnyPropertyType);
    if (machine && !machine->empty() && *machine != host) {
        return std::nullopt;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(connection.display(), window, &attributes)) {
        connection.takeError(); // gone meanwhile
        return std::nullopt;
    }
    OwnedWindow owned;
    owned.pid = static_cast<int>(pid.front());
    // IsUnviewable, a mapped window below an unmapped ancestor, counts as mapped too.
    owned.mapped = attributes.map_state != IsUnmapped;
    auto wmState = cardinalProperty(connection, window, connection.atom("WM_STATE"));
    auto netState = cardinalProperty(connection, window, connection.atom("_NET_WM_STATE"));
    // Either sign is enough: the ICCCM state or the window manager's hidden flag.
    owned.iconic = (!wmState.empty() && wmState.front() == IconicState) ||
                   hasAtom(netState, connection.atom("_NET_WM_STATE_HIDDEN"));
    owned.applicationId = stringProperty(connection, window, connection.atom("_GTK_APPLICATION_ID"),
                                         connection.atom("UTF8_STRING"));
    // WM_CLASS holds the instance name and the class, each ending in a zero byte.
    if (auto hint = stringProperty(connection, window, XA_WM_CLASS, XA_STRING)) {
        // For "edit\0Editor\0" split is 4: the instance name is "edit", and the class is read from
        // offset 5 up to the next zero byte. Without a zero byte the whole value is the instance
        // name and there is no class.
        auto split = hint->find('\0');
        owned.instanceName = hint->substr(0, split);
        if (split != std::string::npos) {
            owned.windowClass = std::string(hint->c_str() + split + 1);
        }
    }
    // The window may disappear between the reads above; an error left by that is dropped here so
    // that a later takeError() does not report it.
    connection.takeError();
    return owned;
}

// Pids in the order their first window is listed.
std::vector<std::pair<int, WindowsOfProcess>> windowsByProcess(X11Connection& connection) {
    std::vector<std::pair<int, WindowsOfProcess>> processes;
    if (!connection.display()) {
        return processes;
    }
    Window active = activeWindow(connection);
    auto host = hostName();
    for (Window window : clientWindows(connection)) {
        auto owned = readWindow(connection, window, host);
        if (!owned) {
            continue;
        }
        // A linear search over a vector keeps the listing order, which a map keyed by pid would
        // lose.
        auto found = std::find_if(processes.begin(), processes.end(),
                                  [&](const auto& process) { return process.first == owned->pid; });
        if (found == processes.end()) {
            found = processes.insert(processes.end(), {owned->pid, {}});
        }
        found->second.active = found->second.active || window == active;
        // The move comes last because owned->pid is still needed for the search and the insertion
        // above.
        found->second.windows.push_back(std::move(*owned));
    }
    return processes;
}

// Finds the desktop entry from the strongest hint to the weakest: application ids of all windows
// first, then class before instance name window by window, then the executable's path. An id on
// the second window therefore beats a class on the first. Null when nothing matches.
const DesktopEntry* entryOf(const DesktopEntries& entries, const WindowsOfProcess& process,
                            const ProcessFacts& facts) {
    for (const auto& window : process.windows) {
        if (window.applicationId) {
            if (const auto* entry = entries.withId(*window.applicationId)) {
                return entry;
            }
        }
    }
    for (const auto& window : process.windows) {
        for (const auto& name : {window.windowClass, window.instanceName}) {
            if (name) {
                if (const auto* entry = entries.withWindowClass(*name)) {
                    return entry;
                }
            }
        }
    }
    return facts.executablePath ? entries.withExecutable(*facts.executablePath) : nullptr;
}

// Builds the public description from process facts, windows and desktop entries. The process may
// have no windows at all, as when runningApplications() adds the caller. Fields without a source
// stay at their defaults.
RunningApplication describe(const ProcessFacts& facts, const WindowsOfProcess& process,
                            const DesktopEntries& entries, bool isCaller) {
    RunningApplication application;
    application.pid = facts.pid;
    if (facts.executablePath) {
        application.executableURL = fileURL(*facts.executablePath);
    }
    application.executableArchitecture = facts.architecture;
    application.launchDate = facts.launchDate;
    // A launcher bundle around the executable takes precedence; desktop entries are searched only
    // without one.
    if (auto bundle =
            facts.executablePath ? LauncherBundle::of(*facts.executablePath) : std::nullopt) {
        application.bundleIdentifier = bundle->identifier;
        application.bundleURL = fileURL(bundle->folder.string(), true);
        application.localizedName = bundle->name;
    } else if (const auto* entry = entryOf(entries, process, facts)) {
        application.bundleIdentifier = entry->id;
        application.bundleURL = fileURL(entry->path);
        application.localizedName = entry->name;
    }
    // The name falls back to the first window class found, then to the process's command. This
    // also covers a bundle or entry that supplied no name.
    for (const auto& window : process.windows) {
        if (!application.localizedName && window.windowClass) {
            application.localizedName = window.windowClass;
        }
    }
    if (!application.localizedName) {
        application.localizedName = facts.command;
    }
    application.active = process.active;
    application.ownsMenuBar = process.active;
    // all_of is true for an empty range, so without the emptiness check a process with no windows
    // would be reported as hidden. With windows, one that is not iconic is enough to make it
    // visible.
    application.hidden =
        !process.windows.empty() && std::all_of(process.windows.begin(), process.windows.end(),
                                                [](const auto& window) { return window.iconic; });
    // The caller is running this very code, so it has finished launching whatever it shows.
    application.finishedLaunching =
        isCaller || std::any_of(process.windows.begin(), process.windows.end(),
                                [](const auto& window) { return window.mapped; });
    return application;
}

} // namespace

// Lists processes in the order of their first window, with the caller appended if no window led to
// it.
std::vector<RunningApplication> X11Desktop::runningApplications() {
    // Only the X queries go through the connection; desktop entries and process facts are read
    // outside that call.
    auto processes = connection_->call([this] { return windowsByProcess(*connection_); });
    auto entries = DesktopEntries::scan();
    int self = static_cast<int>(getpid());
    uid_t user = getuid();
    std::vector<RunningApplication> applications;
    bool listedSelf = false;
    for (const auto& [pid, windows] : processes) {
        auto facts = ProcessFacts::read(pid);
        // A pid comes from a window property, so the process may be gone or belong to another
        // user. The caller is kept whatever its owner.
        if (!facts || (facts->owner != user && pid != self)) {
            continue;
        }
        applications.push_back(describe(*facts, windows, entries, pid == self));
        listedSelf = listedSelf || pid == self;
    }
    // A caller without windows, or whose windows carry no usable pid, is still listed.
    if (!listedSelf) {
        if (auto facts = ProcessFacts::read(self)) {
            applications.push_back(describe(*facts, {}, entries, true));
        }
    }
    return applications;
}

// Builds the full list and picks the caller from it, so both methods describe the caller alike, at
// the cost of a complete scan per call.
RunningApplication X11Desktop::currentApplication() {
    int self = static_cast<int>(getpid());
    for (auto& application : runningApplications()) {
        if (application.pid == self) {
            return application;
        }
    }
    RunningApplication fallback; // only when /proc cannot be read
    fallback.pid = self;
    return fallback;
}

} // namespace platform::desktop
