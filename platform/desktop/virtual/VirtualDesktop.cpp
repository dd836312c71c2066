/*
 * Builds the virtual desktop from a scene and answers the questions about trust, displays, screen
 * capture, windows, applications, folders and appearance. The answers come from scene_ and from
 * the few members that may depart from it later, such as the capture permission and the appearance
 * override. Methods here that read or change this state hold mutex_ while they do so, and none may
 * call another locking method meanwhile. The running process is described from /proc when the
 * scene does not describe it.
 */
#include "platform/desktop/virtual/VirtualDesktop.h"

#include "platform/desktop/AppearanceNames.h"
#include "platform/desktop/WindowListFilter.h"
#include "platform/desktop/virtual/DisplayPainter.h"
#include "platform/desktop/virtual/SceneParser.h"
#include "platform/desktop/virtual/StandardFolders.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace platform::desktop {

namespace {

// The four pixel formats a display stream can deliver.
const std::set<std::int32_t> streamPixelFormats{0x42475241 /* BGRA */, 0x6c313072 /* l10r */,
                                                0x34323076 /* 420v */, 0x34323066 /* 420f */};

// Gives the start of this process in seconds since the Unix epoch, by adding its start offset
// since boot to the boot time. Empty when either /proc file does not yield its part.
std::optional<double> processStartTime() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The command name stands in parentheses and may itself contain spaces or parentheses, so only
    // the last ')' marks its end reliably.
    auto end = line.rfind(')');
    if (end == std::string::npos) {
        return std::nullopt;
    }
    // Skips the parenthesis and the space after it. In "42 (a b) S 1" the ')' is at index 7, so
    // the rest starts at index 9 with "S", which is field 3 of the line.
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    // starttime is field 22 of the whole line, the 20th after the command name.
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    std::ifstream system("/proc/stat");
    std::string key;
    long long bootTime = 0;
    // Reads the first word of each line and drops the rest until the btime line, whose number is
    // the boot time in seconds.
    while (system >> key) {
        if (key == "btime") {
            system >> bootTime;
            break;
        }
        std::getline(system, line);
    }
    if (field.empty() || bootTime == 0) {
        return std::nullopt;
    }
    // The start offset is counted in clock ticks. With a boot time of 1000, an offset of 250 and
    // 100 ticks per second, the result is 1002.5.
    return static_cast<double>(bootTime) +
           std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace

VirtualDesktop::VirtualDesktop(Scene scene)
    : scene_(std::move(scene)), userDefaults_(userDefaultsOf(scene_.userDefaults)),
      pointer_(scene_.pointer), modifierFlags_(scene_.modifierFlags),
      screenCaptureAllowed_(scene_.screenCaptureAllowed) {
    // Each display is painted once, here. The images are pushed in scene order, so
    // displayImages_[i] belongs to scene_.displays[i]; createDisplayImage depends on this pairing.
    for (const SceneDisplay& display : scene_.displays) {
        displayImages_.push_back(std::make_shared<const Image>(paintDisplay(display)));
    }
}

// Does not return null for a scene that fails with SceneError: the caller gets a usable desktop
// built from a default Scene. Other exceptions pass through to the caller.
std::unique_ptr<VirtualDesktop> VirtualDesktop::fromFile(const std::string& path) {
    try {
        return std::make_unique<VirtualDesktop>(loadSceneFile(path));
    } catch (const SceneError& error) {
        std::string message = "virtual desktop scene " + path + ": " + error.what();
        std::cerr << message << "; the desktop stays empty.\n";
        auto empty = std::make_unique<VirtualDesktop>(Scene{});
        empty->loadError_ = message;
        return empty;
    }
}

std::vector<PostedEvent> VirtualDesktop::postedEvents() {
    std::lock_guard lock(mutex_);
    return postedEvents_;
}

std::optional<float> VirtualDesktop::messagingTimeout(const ElementRef& element) {
    std::lock_guard lock(mutex_);
    auto found = messagingTimeouts_.find(element);
    if (found == messagingTimeouts_.end()) {
        return std::nullopt;
    }
    return found->second;
}

int VirtualDesktop::trustPrompts() {
    std::lock_guard lock(mutex_);
    return trustPrompts_;
}

// A prompt is only counted, and only while the process is untrusted; asking does not change the
// answer.
bool VirtualDesktop::isProcessTrusted(bool prompt) {
    std::lock_guard lock(mutex_);
    if (!scene_.accessibilityTrusted && prompt) {
        ++trustPrompts_;
    }
    return scene_.accessibilityTrusted;
}

std::vector<Display> VirtualDesktop::displays() {
    std::lock_guard lock(mutex_);
    std::vector<Display> all;
    for (const SceneDisplay& display : scene_.displays) {
        all.push_back(display.display);
    }
    return all;
}

// Null stands for three cases alike: capture is not allowed, the display is unknown, or the crop
// is empty. Without a rectangle the stored image itself is shared rather than copied, which works
// because it is const.
std::shared_ptr<const Image> VirtualDesktop::createDisplayImage(DisplayID id,
                                                                const std::optional<Rect>& rect) {
    std::lock_guard lock(mutex_);
    if (!screenCaptureAllowed_) {
        return nullptr;
    }
    for (std::size_t i = 0; i < scene_.displays.size(); ++i) {
        if (scene_.displays[i].display.id != id) {
            continue;
        }
        if (!rect) {
            return displayImages_[i];
        }
        Image part = cropToRect(*displayImages_[i], scene_.displays[i].display, *rect);
        if (part.width == 0) {
            return nullptr;
        }
        return std::make_shared<const Image>(std::move(part));
    }
    return nullptr;
}

std::shared_ptr<DisplayStream> VirtualDesktop::createDisplayStream(DisplayID id, int outputWidth,
                                                                   int outputHeight,
                                                                   std::int32_t pixelFormat) {
    // Looked up without holding mutex_ in this method. The stream is created only for a known
    // display, a positive output size and one of the listed pixel formats.
    bool known = display(id).has_value();
    if (!known || outputWidth <= 0 || outputHeight <= 0 || !streamPixelFormats.count(pixelFormat)) {
        return nullptr;
    }
    return std::make_shared<DisplayStream>(
        DisplayStream{id, outputWidth, outputHeight, pixelFormat});
}

bool VirtualDesktop::preflightScreenCaptureAccess() {
    std::lock_guard lock(mutex_);
    return screenCaptureAllowed_;
}

bool VirtualDesktop::requestScreenCaptureAccess() {
    std::lock_guard lock(mutex_);
    // Once granted, the permission stays for the life of this object, so later preflight calls and
    // image requests see it too. If the scene does not grant on request, asking again changes
    // nothing.
    if (!screenCaptureAllowed_ && scene_.screenCaptureGrantedOnRequest) {
        screenCaptureAllowed_ = true;
    }
    return screenCaptureAllowed_;
}

Value VirtualDesktop::windowList(std::uint32_t option, std::uint32_t relativeToWindow) {
    std::lock_guard lock(mutex_);
    // Index of the reference window in the scene's list. It stays empty when no window has that
    // number, and windowListed receives it in that form.
    std::optional<std::size_t> relative;
    for (std::size_t i = 0; i < scene_.windows.size(); ++i) {
        if (scene_.windows[i].number == relativeToWindow) {
            relative = i;
        }
    }
    ValueArray list;
    for (std::size_t i = 0; i < scene_.windows.size(); ++i) {
        const SceneWindow& window = scene_.windows[i];
        if (!windowListed({window.number, window.onScreen, window.layer}, i, relative, option,
                          relativeToWindow)) {
            continue;
        }
        ValueDictionary entry;
        entry.entries.emplace_back("kCGWindowNumber", std::int64_t{window.number});
        entry.entries.emplace_back("kCGWindowOwnerPID", std::int64_t{window.pid});
        // The owner's name is left out, not set to an empty text, when the scene has no
        // application with this pid or that application has no name. The window's own name is
        // treated the same way.
        if (SceneApplication* owner = application(window.pid); owner && owner->info.localizedName) {
            entry.entries.emplace_back("kCGWindowOwnerName", *owner->info.localizedName);
        }
        if (window.name) {
            entry.entries.emplace_back("kCGWindowName", *window.name);
        }
        entry.entries.emplace_back("kCGWindowLayer", std::int64_t{window.layer});
        ValueDictionary bounds;
        bounds.entries = {{"Height", window.bounds.size.height},
                          {"Width", window.bounds.size.width},
                          {"X", window.bounds.origin.x},
                          {"Y", window.bounds.origin.y}};
        entry.entries.emplace_back("kCGWindowBounds", std::move(bounds));
        entry.entries.emplace_back("kCGWindowAlpha", window.alpha);
        // The key is present only for windows on screen; it is not written as false for the
        // others.
        if (window.onScreen) {
            entry.entries.emplace_back("kCGWindowIsOnscreen", true);
        }
        list.items.emplace_back(std::move(entry));
    }
    return Value{std::move(list)};
}

std::vector<RunningApplication> VirtualDesktop::runningApplications() {
    // Must come before the lock: currentApplication takes mutex_ itself, and locking a std::mutex
    // twice on one thread is undefined and typically hangs.
    RunningApplication self = currentApplication();
    std::lock_guard lock(mutex_);
    std::vector<RunningApplication> all;
    bool selfListed = false;
    for (const SceneApplication& app : scene_.applications) {
        all.push_back(app.info);
        selfListed = selfListed || app.info.pid == self.pid;
    }
    // The running process is part of the list even if the scene leaves it out, and it is not added
    // twice when the scene has an entry with its pid.
    if (!selfListed) {
        all.push_back(std::move(self));
    }
    return all;
}

// An entry in the scene with this process's pid wins over the real process data. The lock covers
// only that lookup and is released before the /proc files are read.
RunningApplication VirtualDesktop::currentApplication() {
    RunningApplication self;
    self.pid = static_cast<int>(getpid());
    {
        std::lock_guard lock(mutex_);
        if (SceneApplication* app = application(self.pid)) {
            return app->info;
        }
    }
    std::ifstream comm("/proc/self/comm");
    std::string name;
    if (std::getline(comm, name)) {
        self.localizedName = name;
    }
    if (auto path = executablePath(self.pid)) {
        self.executableURL = "file://" + *path;
    }
    self.launchDate = processStartTime();
    self.finishedLaunching = true;
    return self;
}

std::vector<std::string> VirtualDesktop::searchPaths(int directory, unsigned domainMask,
                                                     bool expandTilde) {
    std::lock_guard lock(mutex_);
    return standardFolders(directory, domainMask, expandTilde, scene_.home);
}

std::optional<std::string> VirtualDesktop::effectiveAppearanceName() {
    std::lock_guard lock(mutex_);
    // The override wins while it is set; otherwise the scene's appearance is given.
    return appearanceOverride_.value_or(scene_.appearance);
}

void VirtualDesktop::setAppearanceNamed(const std::optional<std::string>& name) {
    std::lock_guard lock(mutex_);
    // An unknown name has the same effect as no name: it clears the override, so an earlier choice
    // does not survive it.
    if (name && isKnownAppearanceName(*name)) {
        appearanceOverride_ = name;
    } else {
        appearanceOverride_.reset();
    }
}

// The reference points into this object, so it must not be used after the desktop is destroyed.
const UserDefaults& VirtualDesktop::userDefaults() {
    return userDefaults_;
}

} // namespace platform::desktop
