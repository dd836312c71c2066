/*
 * Declares the in-memory desktop and the state behind it. Calls on elements are checked and
 * carried out on scene_ under mutex_, and resulting notifications are gathered in an Outcome as
 * Delivery records, matched against the registrations. Only after the lock is released does finish
 * hand them on. Private helpers other than finish work on the guarded state and do not lock, so a
 * public method takes the lock first and then calls them. Elements are addressed by pid and node
 * index, which makes the order of an application's elements part of their identity.
 */
#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/virtual/Scene.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::desktop {

// A desktop that exists only in memory, started from a scene. It behaves like the platform:
// writing an attribute or performing an action emits the notifications observers registered for,
// posted events move the pointer and the modifier keys, and unknown elements, processes and
// displays give the platform's error codes. Nothing of the machine's real desktop is touched.
class VirtualDesktop : public Desktop {
public:
    explicit VirtualDesktop(Scene scene);

    // A scene that cannot be read or used is reported on standard error with the file's name and
    // the problem; the desktop is then empty and loadError() says why.
    static std::unique_ptr<VirtualDesktop> fromFile(const std::string& path);
    // Filled in only by fromFile, before the desktop is handed to the caller, which is why it is
    // read without the lock.
    const std::string& loadError() const { return loadError_; }

    // What a test inspects.
    std::vector<PostedEvent> postedEvents();
    // Empty until setMessagingTimeout has succeeded for this element; a stored 0 is therefore
    // different from no timeout set.
    std::optional<float> messagingTimeout(const ElementRef& element);
    int trustPrompts();

    bool isProcessTrusted(bool prompt) override;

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

    // An override hides the other overloads of the same name in Desktop; the using-declaration
    // after it keeps them callable on this class.
    std::vector<RunningApplication> runningApplications() override;
    using Desktop::runningApplications;
    RunningApplication currentApplication() override;
    std::vector<std::string> searchPaths(int directory, unsigned domainMask,
                                         bool expandTilde) override;

    std::optional<std::string> effectiveAppearanceName() override;
    void setAppearanceNamed(const std::optional<std::string>& name) override;
    const UserDefaults& userDefaults() override;

private:
    // One observer's interest in one notification of one element. The weak pointer tells whether
    // the observer still exists, while key is only compared as an address to find the entry and is
    // not dereferenced. Observer, element and notification together identify an entry; refcon is
    // merely handed back on delivery.
    struct Registration {
        std::weak_ptr<Observer> observer;
        const Observer* key;
        ElementRef element;
        std::string notification;
        std::int64_t refcon;
    };
    // One notification for one observer, holding its own copies so that it stays valid after the
    // lock is released and the registrations change.
    struct Delivery {
        std::weak_ptr<Observer> observer; // an observer released meanwhile hears nothing
        ElementRef element;
        std::string notification;
        std::int64_t refcon;
    };
    // Work collected under the lock and done after it is released.
    struct Outcome {
        // Kept in the order in which the changes were made, which is also the order finish hands
        // them over.
        std::vector<Delivery> deliveries;
        // One entry for each distributed notification to post; an entry may hold no name.
        std::vector<std::optional<std::string>> distributed;
    };

    // Lookups; all expect the lock to be held.
    SceneApplication* application(int pid);
    // Has to succeed before node is called. It also succeeds for the system-wide element, which
    // has no node, so callers need a separate isSystemWide test.
    AXError check(const ElementRef& element);
    // Does no checking of its own: an unknown pid or an index out of range is undefined behaviour.
    SceneElement& node(const ElementRef& element);
    // No result means the attribute is not derived for this element; a null Value means it is
    // supported but has nothing to give at present.
    std::optional<Value> synthesizedAttribute(const ElementRef& element, const std::string& name);
    std::optional<Rect> frameOf(const SceneElement& element);
    std::optional<ElementRef> hitTest(SceneApplication& app, Point position);
    SceneApplication* activeApplication();
    // Stores without asking whether the attribute is settable or whether the kind of value fits;
    // setAttributeValue checks that beforehand.
    void writeAttribute(const ElementRef& element, const std::string& name, const Value& value,
                        Outcome& outcome);
    void notify(const ElementRef& element, const std::string& notification, Outcome& outcome);
    // Marks elements as gone instead of erasing them, since erasing would shift the indices held
    // in other references.
    void removeSubtree(const ElementRef& element, Outcome& outcome);
    void applyToInputState(const Event& event);
    // Call it with mutex_ released, so that callbacks which call back into the desktop do not meet
    // a lock held by their own thread.
    void finish(Outcome outcome);

    // Not recursive: a method that holds it must not call a public method that locks.
    std::mutex mutex_;
    // Must stay declared ahead of userDefaults_, pointer_, modifierFlags_ and
    // screenCaptureAllowed_. Members are initialised in declaration order, and the constructor
    // reads those four from scene_.
    Scene scene_;
    std::string loadError_;
    std::vector<std::shared_ptr<const Image>> displayImages_;
    UserDefaults userDefaults_;
    // Observers made by this desktop, used to recognise foreign ones. The pointers are weak, so
    // the caller alone decides how long an observer lives.
    std::vector<std::weak_ptr<Observer>> observers_;
    std::vector<Registration> registrations_;
    std::vector<PostedEvent> postedEvents_;
    std::unordered_map<ElementRef, float, ElementRefHash> messagingTimeouts_;
    Point pointer_;
    std::uint64_t modifierFlags_ = 0;
    std::uint64_t pressedButtons_ = 0;
    std::optional<std::string> appearanceOverride_;
    bool screenCaptureAllowed_ = true;
    int trustPrompts_ = 0;
};

} // namespace platform::desktop
