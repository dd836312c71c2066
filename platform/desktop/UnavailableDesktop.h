/*
 * Declares the desktop backend used when no desktop exists. Each override can be called without
 * any setup, in any order, and reports absence through its return type: an error code, an empty
 * container, an empty optional, a null pointer or a default value. Callers can therefore hold it
 * through the Desktop interface and need no separate branch for a missing desktop.
 */
#pragma once

#include "platform/desktop/Desktop.h"

namespace platform::desktop {

// No desktop at all: chosen when there is none to talk to. Not trusted, no displays, no
// applications, no windows; events go nowhere and accessibility calls answer that the API is
// disabled. It stands for the absence of a desktop, never for a real one.
class UnavailableDesktop : public Desktop {
public:
    // False whatever prompt says.
    bool isProcessTrusted(bool prompt) override;

    // From here to removeNotification, calls report APIDisabled and leave their arguments unused.
    AXResult<int> elementPid(const ElementRef& element) override;
    AXResult<std::vector<std::string>> attributeNames(const ElementRef& element) override;
    AXResult<Value> attributeValue(const ElementRef& element, const std::string& name) override;
    AXResult<bool> isAttributeSettable(const ElementRef& element, const std::string& name) override;
    AXError setAttributeValue(const ElementRef& element, const std::string& name,
                              const Value& value) override;
    AXResult<std::vector<std::string>>
    parameterizedAttributeNames(const ElementRef& element) override;
    AXResult<std::vector<std::string>> actionNames(const ElementRef& element) override;
    AXResult<std::string> actionDescription(const ElementRef& element,
                                            const std::string& action) override;
    AXError performAction(const ElementRef& element, const std::string& action) override;
    AXResult<ElementRef> elementAtPosition(const ElementRef& root, Point position) override;
    AXError setMessagingTimeout(const ElementRef& element, float seconds) override;
    AXError postKeyboardEvent(const ElementRef& application, std::uint16_t character,
                              std::uint16_t virtualKey, bool keyDown) override;
    // Yields an error instead of an observer, so no callback is kept.
    AXResult<std::shared_ptr<Observer>> createObserver(int pid,
                                                       Observer::Callback callback) override;
    AXError addNotification(const std::shared_ptr<Observer>& observer, const ElementRef& element,
                            const std::string& notification, std::int64_t refcon) override;
    AXError removeNotification(const std::shared_ptr<Observer>& observer, const ElementRef& element,
                               const std::string& notification) override;

    // Events can still be built and inspected; only posting them has no effect.
    Event createKeyboardEvent(const EventSource* source, std::uint16_t virtualKey,
                              bool keyDown) override;
    Event createMouseEvent(const EventSource* source, int mouseType, Point position,
                           int mouseButton) override;
    void postEvent(int tap, const Event& event) override;
    void postEventToPid(int pid, const Event& event) override;
    // An empty result means no translation, and deadKeyState is not written.
    std::optional<KeyTranslation> translateKey(std::uint16_t keyCode, int keyAction,
                                               std::uint32_t modifierState,
                                               std::uint32_t* deadKeyState) override;

    // Input state reads as idle: default settings, no modifier flags, no pressed buttons and a
    // default point.
    InputSettings inputSettings() override;
    std::uint64_t modifierFlags() override;
    std::uint64_t pressedMouseButtons() override;
    Point mouseLocation() override;

    std::vector<Display> displays() override;
    // Both create calls return null, which callers must check for.
    std::shared_ptr<const Image> createDisplayImage(DisplayID display,
                                                    const std::optional<Rect>& rect) override;
    std::shared_ptr<DisplayStream> createDisplayStream(DisplayID display, int outputWidth,
                                                       int outputHeight,
                                                       std::int32_t pixelFormat) override;
    // Neither access call prompts, so requesting gives the same answer as the preflight.
    bool preflightScreenCaptureAccess() override;
    bool requestScreenCaptureAccess() override;
    // The result holds an array, so it can be read as one without checking its kind first.
    Value windowList(std::uint32_t option, std::uint32_t relativeToWindow) override;

    // Overriding this name would hide the base class's overloads of it, so the using-declaration
    // below keeps them callable.
    std::vector<RunningApplication> runningApplications() override;
    using Desktop::runningApplications;
    RunningApplication currentApplication() override;
    // Gives real folders, because these depend on the file system layout and the home directory,
    // not on a desktop.
    std::vector<std::string> searchPaths(int directory, unsigned domainMask,
                                         bool expandTilde) override;

    std::optional<std::string> effectiveAppearanceName() override;
    // Has no effect, so a later effectiveAppearanceName is still empty.
    void setAppearanceNamed(const std::optional<std::string>& name) override;
    // The reference points to a member, so it must not outlive this object.
    const UserDefaults& userDefaults() override;

private:
    // Default-constructed and not changed by this class.
    UserDefaults userDefaults_;
};

} // namespace platform::desktop
