#pragma once

#include "platform/desktop/AXError.h"
#include "platform/desktop/CGError.h"
#include "platform/desktop/Display.h"
#include "platform/desktop/ElementRef.h"
#include "platform/desktop/Event.h"
#include "platform/desktop/Image.h"
#include "platform/desktop/KeyboardLayout.h"
#include "platform/desktop/Observer.h"
#include "platform/desktop/RunningApplication.h"
#include "platform/desktop/UserDefaults.h"
#include "platform/desktop/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {

struct InputSettings {
    double doubleClickInterval = 0.5; // seconds
    double keyRepeatDelay = 0.5;
    double keyRepeatInterval = 0.083;
};

// Hands a piece of work to the main run-loop thread, to run there in the default mode only.
using MainRunLoopPoster = std::function<void(std::function<void()>)>;
using DistributedNotificationHandler = std::function<void(const std::optional<std::string>& name)>;

// Everything the accessibility bridge asks of the desktop: accessibility elements and observers,
// distributed notifications, synthetic events and input state, displays and capture, running
// applications, standard folders, appearance and user defaults. Backends: the virtual desktop of
// a scene file, and the real desktop of the machine.
//
// Every operation may be called from any thread. Where the platform would raise, an operation
// throws platform::ObjCException. Notifications are delivered through the main run-loop poster,
// never while the desktop holds its own lock.
// Which desktop a program wants. The program reads it from its own settings and says who it is
// and how the user chooses, so that a missing or unknown choice can tell how to make one.
struct DesktopChoice {
    // "x11" (the display in DISPLAY), "virtual:/path/scene.json", "virtual" (an empty virtual
    // desktop), or empty: x11 when DISPLAY is set, otherwise none.
    std::string backend;
    std::string program = "desktop";            // who speaks in messages
    std::string setting = "the desktop choice"; // the variable or option the user sets
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // The choice shared() makes its desktop from; a call after the desktop exists changes
    // nothing and returns false.
    static bool choose(DesktopChoice choice);
    // The desktop of this process, made once from the chosen backend.
    static Desktop& shared();

    // Until a poster is set, notifications are delivered at once on the thread that caused them.
    void setMainRunLoopPoster(MainRunLoopPoster poster);

    // Trust. With prompt set, an untrusted process asks the user (who may not answer at once).
    virtual bool isProcessTrusted(bool prompt) = 0;

    // Elements.
    virtual AXResult<int> elementPid(const ElementRef& element) = 0;
    virtual AXResult<std::vector<std::string>> attributeNames(const ElementRef& element) = 0;
    virtual AXResult<Value> attributeValue(const ElementRef& element, const std::string& name) = 0;
    virtual AXResult<bool> isAttributeSettable(const ElementRef& element,
                                               const std::string& name) = 0;
    virtual AXError setAttributeValue(const ElementRef& element, const std::string& name,
                                      const Value& value) = 0;
    virtual AXResult<std::vector<std::string>>
    parameterizedAttributeNames(const ElementRef& element) = 0;
    virtual AXResult<std::vector<std::string>> actionNames(const ElementRef& element) = 0;
    virtual AXResult<std::string> actionDescription(const ElementRef& element,
                                                    const std::string& action) = 0;
    virtual AXError performAction(const ElementRef& element, const std::string& action) = 0;
    // The deepest element under a point in display coordinates, searched within an application or,
    // from the system-wide element, in every application.
    virtual AXResult<ElementRef> elementAtPosition(const ElementRef& root, Point position) = 0;
    virtual AXError setMessagingTimeout(const ElementRef& element, float seconds) = 0;
    virtual AXError postKeyboardEvent(const ElementRef& application, std::uint16_t character,
                                      std::uint16_t virtualKey, bool keyDown) = 0;

    // Observers.
    virtual AXResult<std::shared_ptr<Observer>> createObserver(int pid,
                                                               Observer::Callback callback) = 0;
    virtual AXError addNotification(const std::shared_ptr<Observer>& observer,
                                    const ElementRef& element, const std::string& notification,
                                    std::int64_t refcon) = 0;
    virtual AXError removeNotification(const std::shared_ptr<Observer>& observer,
                                       const ElementRef& element,
                                       const std::string& notification) = 0;

    // Distributed notifications. A handler registered without a name receives every notification.
    // Registrations are never removed. A backend may carry them between processes.
    void addDistributedObserver(std::optional<std::string> name,
                                DistributedNotificationHandler handler);
    void postDistributedNotification(const std::optional<std::string>& name);

    // Events.
    // A source of one of the platform's states; none for an unknown state.
    std::optional<EventSource> createEventSource(int stateID);
    virtual Event createKeyboardEvent(const EventSource* source, std::uint16_t virtualKey,
                                      bool keyDown) = 0;
    virtual Event createMouseEvent(const EventSource* source, int mouseType, Point position,
                                   int mouseButton) = 0;
    virtual void postEvent(int tap, const Event& event) = 0;
    virtual void postEventToPid(int pid, const Event& event) = 0;
    // Translation with the current keyboard layout; no value when there is no layout.
    virtual std::optional<KeyTranslation> translateKey(std::uint16_t keyCode, int keyAction,
                                                       std::uint32_t modifierState,
                                                       std::uint32_t* deadKeyState) = 0;

    // Input state and settings.
    virtual InputSettings inputSettings() = 0;
    virtual std::uint64_t modifierFlags() = 0;
    virtual std::uint64_t pressedMouseButtons() = 0;
    // The pointer in screen coordinates (origin at the bottom-left corner of the main display).
    virtual Point mouseLocation() = 0;

    // Displays, the main display first; none when nothing is attached.
    virtual std::vector<Display> displays() = 0;
    DisplayID mainDisplayID();
    std::optional<Display> display(DisplayID id);
    CGError displaysWithPoint(Point point, std::uint32_t capacity, std::vector<DisplayID>& out);
    CGError displaysWithRect(const Rect& rect, std::uint32_t capacity, std::vector<DisplayID>& out);
    CGError activeDisplays(std::uint32_t capacity, std::vector<DisplayID>& out);

    // Capture: the whole display, or the part of a rectangle in display coordinates that lies on
    // it; nothing when the display is unknown or the rectangle misses it.
    virtual std::shared_ptr<const Image> createDisplayImage(DisplayID display,
                                                            const std::optional<Rect>& rect) = 0;
    virtual std::shared_ptr<DisplayStream> createDisplayStream(DisplayID display, int outputWidth,
                                                               int outputHeight,
                                                               std::int32_t pixelFormat) = 0;
    virtual bool preflightScreenCaptureAccess() = 0;
    virtual bool requestScreenCaptureAccess() = 0;
    // An array of one dictionary per window, front to back, with the platform's window keys.
    virtual Value windowList(std::uint32_t option, std::uint32_t relativeToWindow) = 0;

    // Applications.
    virtual std::vector<RunningApplication> runningApplications() = 0;
    std::optional<RunningApplication> runningApplication(int pid);
    std::vector<RunningApplication> runningApplications(const std::string& bundleIdentifier);
    virtual RunningApplication currentApplication() = 0;
    // The executable of a live process of this machine, from the kernel.
    std::optional<std::string> executablePath(int pid);
    virtual std::vector<std::string> searchPaths(int directory, unsigned domainMask,
                                                 bool expandTilde) = 0;

    // Appearance: no name follows the system again; an unknown name is no appearance too.
    virtual std::optional<std::string> effectiveAppearanceName() = 0;
    virtual void setAppearanceNamed(const std::optional<std::string>& name) = 0;

    // The standard user defaults of this process, the global domain included.
    virtual const UserDefaults& userDefaults() = 0;

protected:
    // Runs work the way notifications are delivered: through the poster, or at once without one.
    void deliverOnMainRunLoop(std::function<void()> work);
    // Hands a distributed notification to this process's handlers.
    void deliverDistributed(const std::optional<std::string>& name);
    // Where a posted notification goes; here, to this process's handlers only.
    virtual void publishDistributed(const std::optional<std::string>& name);
    // Called once a handler was added, to start listening for other processes' notifications.
    virtual void listenForDistributed() {}

private:
    std::mutex deliveryMutex_;
    MainRunLoopPoster poster_;
    std::vector<std::pair<std::optional<std::string>, DistributedNotificationHandler>>
        distributedObservers_;
};

} // namespace platform::desktop
