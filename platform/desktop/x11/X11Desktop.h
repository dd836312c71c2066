#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/X11Layout.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Kept free of Xlib's headers, whose macros (Success, None, Bool) would leak into every includer.
union _XEvent;

namespace platform::desktop {

class AtspiAccessibility;
class MainRunLoop;
class X11Connection;
class X11Keyboard;
class X11ScreenGrabber;
class X11WindowWatcher;
class SessionBusNotifications;

// The desktop of an X server: input through XTest and XKB, displays from XRandR monitors,
// capture through shared memory, windows from the window manager's hints, accessibility over the
// session's AT-SPI bus (see X11DesktopAccessibility.cpp).
//
// Every call may come from any thread; all X traffic runs on the main run loop's thread, which
// owns the connection. After the server goes away every call gives its empty answer.
class X11Desktop : public Desktop {
public:
    // The display named (DISPLAY when empty); no desktop and the reason in `error` when it cannot
    // be opened.
    static std::unique_ptr<X11Desktop> open(MainRunLoop& loop, const std::string& displayName,
                                            std::string& error);
    explicit X11Desktop(std::shared_ptr<X11Connection> connection);
    ~X11Desktop() override;

    bool connectionLost();

    bool isProcessTrusted(bool prompt) override;

    AXResult<int> elementPid(const ElementRef& element) override;
    AXResult<std::vector<std::string>> attributeNames(const ElementRef& element) override;
    AXResult<Value> attributeValue(const ElementRef& element, const std::string& name) override;
    AXResult<bool> isAttributeSettable(const ElementRef& element, const std::string& name) override;
    AXError setAttributeValue(const ElementRef& element, const std::string& name,
                              const Value& value) override;
    AXResult<std::vector<std::string>>
    parameterizedAttributeNames(const ElementRef& element) override;
    // The bridge lists parameterized attributes only; their values are read here, for tests and
    // tools of C++.
    AXResult<Value> parameterizedAttributeValue(const ElementRef& element, const std::string& name,
                                                const Value& parameter);
    AXResult<std::vector<std::string>> actionNames(const ElementRef& element) override;
    AXResult<std::string> actionDescription(const ElementRef& element,
                                            const std::string& action) override;
    AXError performAction(const ElementRef& element, const std::string& action) override;
    AXResult<ElementRef> elementAtPosition(const ElementRef& root, Point position) override;
    AXError setMessagingTimeout(const ElementRef& element, float seconds) override;
    AXError postKeyboardEvent(const ElementRef& application, std::uint16_t character,
                              std::uint16_t virtualKey, bool keyDown) override;
    AXResult<std::shared_ptr<Observer>> createObserver(int pid,
                                                       Observer::Callback callback) override;
    AXError addNotification(const std::shared_ptr<Observer>& observer, const ElementRef& element,
                            const std::string& notification, std::int64_t refcon) override;
    AXError removeNotification(const std::shared_ptr<Observer>& observer, const ElementRef& element,
                               const std::string& notification) override;

    Event createKeyboardEvent(const EventSource* source, std::uint16_t virtualKey,
                              bool keyDown) override;
    Event createMouseEvent(const EventSource* source, int mouseType, Point position,
                           int mouseButton) override;
    void postEvent(int tap, const Event& event) override;
    void postEventToPid(int pid, const Event& event) override;
    std::optional<KeyTranslation> translateKey(std::uint16_t keyCode, int keyAction,
                                               std::uint32_t modifierState,
                                               std::uint32_t* deadKeyState) override;

    InputSettings inputSettings() override;
    std::uint64_t modifierFlags() override;
    std::uint64_t pressedMouseButtons() override;
    Point mouseLocation() override;

    std::vector<Display> displays() override;
    std::shared_ptr<const Image> createDisplayImage(DisplayID display,
                                                    const std::optional<Rect>& rect) override;
    std::shared_ptr<DisplayStream> createDisplayStream(DisplayID display, int outputWidth,
                                                       int outputHeight,
                                                       std::int32_t pixelFormat) override;
    bool preflightScreenCaptureAccess() override;
    bool requestScreenCaptureAccess() override;
    Value windowList(std::uint32_t option, std::uint32_t relativeToWindow) override;

    std::vector<RunningApplication> runningApplications() override;
    using Desktop::runningApplications;
    RunningApplication currentApplication() override;
    std::vector<std::string> searchPaths(int directory, unsigned domainMask,
                                         bool expandTilde) override;

    std::optional<std::string> effectiveAppearanceName() override;
    void setAppearanceNamed(const std::optional<std::string>& name) override;
    const UserDefaults& userDefaults() override;

protected:
    void publishDistributed(const std::optional<std::string>& name) override;
    void listenForDistributed() override;

private:
    // All of these run on the loop's thread.
    X11Layout layout();
    X11Keyboard* keyboard();
    void postOnLoop(const Event& event);
    AXError focusApplication(int pid);
    AXError replaceFocusedText(int pid, const std::string& text);
    void handleEvent(const _XEvent& event);
    AtspiAccessibility& accessibility();
    SessionBusNotifications& notifications();

    std::shared_ptr<X11Connection> connection_;
    std::mutex settingsMutex_; // userDefaults_ and appearanceOverride_
    std::optional<std::string> appearanceOverride_;
    std::unique_ptr<X11ScreenGrabber> grabber_;
    std::unique_ptr<X11Keyboard> keyboard_;
    UserDefaults userDefaults_;
    std::unique_ptr<AtspiAccessibility> accessibility_;
    std::unique_ptr<X11WindowWatcher> windowWatcher_;
    std::unique_ptr<SessionBusNotifications> notifications_;
};

} // namespace platform::desktop
