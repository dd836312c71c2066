/*
 * Answers the desktop interface with fixed results instead of talking to a window system.
 * Accessibility calls fail with APIDisabled, queries give empty or default values, and posted
 * events are dropped. Three kinds of call still do real work because they need no desktop:
 * building events, describing the current process and listing standard folders. The methods keep
 * no state between calls; the one member, userDefaults_, is only handed out by reference.
 */
#include "platform/desktop/UnavailableDesktop.h"

#include "platform/desktop/CurrentProcess.h"
#include "platform/desktop/virtual/StandardFolders.h"
#include "platform/foundation/HomeDirectory.h"
#include "platform/foundation/StandardFolders.h"

namespace platform::desktop {

// The prompt flag is ignored, so asking with it set shows nothing and changes nothing.
bool UnavailableDesktop::isProcessTrusted(bool) {
    return false;
}

// The element is not looked at, so a stale or empty one gets the same error as a good one.
AXResult<int> UnavailableDesktop::elementPid(const ElementRef&) {
    return axFailure<int>(AXError::APIDisabled);
}

AXResult<std::vector<std::string>> UnavailableDesktop::attributeNames(const ElementRef&) {
    return axFailure<std::vector<std::string>>(AXError::APIDisabled);
}

AXResult<Value> UnavailableDesktop::attributeValue(const ElementRef&, const std::string&) {
    return axFailure<Value>(AXError::APIDisabled);
}

AXResult<bool> UnavailableDesktop::isAttributeSettable(const ElementRef&, const std::string&) {
    return axFailure<bool>(AXError::APIDisabled);
}

// Calls that return no value give the bare error code instead of wrapping it in an AXResult.
AXError UnavailableDesktop::setAttributeValue(const ElementRef&, const std::string&, const Value&) {
    return AXError::APIDisabled;
}

AXResult<std::vector<std::string>>
UnavailableDesktop::parameterizedAttributeNames(const ElementRef&) {
    return axFailure<std::vector<std::string>>(AXError::APIDisabled);
}

AXResult<std::vector<std::string>> UnavailableDesktop::actionNames(const ElementRef&) {
    return axFailure<std::vector<std::string>>(AXError::APIDisabled);
}

AXResult<std::string> UnavailableDesktop::actionDescription(const ElementRef&, const std::string&) {
    return axFailure<std::string>(AXError::APIDisabled);
}

AXError UnavailableDesktop::performAction(const ElementRef&, const std::string&) {
    return AXError::APIDisabled;
}

AXResult<ElementRef> UnavailableDesktop::elementAtPosition(const ElementRef&, Point) {
    return axFailure<ElementRef>(AXError::APIDisabled);
}

AXError UnavailableDesktop::setMessagingTimeout(const ElementRef&, float) {
    return AXError::APIDisabled;
}

AXError UnavailableDesktop::postKeyboardEvent(const ElementRef&, std::uint16_t, std::uint16_t,
                                              bool) {
    return AXError::APIDisabled;
}

// The callback is discarded with the call, so nothing can be delivered to it later.
AXResult<std::shared_ptr<Observer>> UnavailableDesktop::createObserver(int, Observer::Callback) {
    return axFailure<std::shared_ptr<Observer>>(AXError::APIDisabled);
}

// Fails without touching the observer, so nothing is registered that would need removing.
AXError UnavailableDesktop::addNotification(const std::shared_ptr<Observer>&, const ElementRef&,
                                            const std::string&, std::int64_t) {
    return AXError::APIDisabled;
}

AXError UnavailableDesktop::removeNotification(const std::shared_ptr<Observer>&, const ElementRef&,
                                               const std::string&) {
    return AXError::APIDisabled;
}

Event UnavailableDesktop::createKeyboardEvent(const EventSource* source, std::uint16_t virtualKey,
                                              bool keyDown) {
    // There is no pointer to ask for a position, so the event carries the same Point{} that
    // mouseLocation reports.
    return makeKeyboardEvent(source, virtualKey, keyDown, Point{}, 0);
}

Event UnavailableDesktop::createMouseEvent(const EventSource* source, int mouseType, Point position,
                                           int mouseButton) {
    // Here the caller's own position is kept.
    return makeMouseEvent(source, mouseType, position, mouseButton, 0);
}

// Returns nothing, so a caller cannot tell from it that the event was dropped.
void UnavailableDesktop::postEvent(int, const Event&) {}

void UnavailableDesktop::postEventToPid(int, const Event&) {}

// The dead-key state behind the pointer is left as it was.
std::optional<KeyTranslation> UnavailableDesktop::translateKey(std::uint16_t, int, std::uint32_t,
                                                               std::uint32_t*) {
    return std::nullopt;
}

InputSettings UnavailableDesktop::inputSettings() {
    return InputSettings{};
}

std::uint64_t UnavailableDesktop::modifierFlags() {
    return 0;
}

std::uint64_t UnavailableDesktop::pressedMouseButtons() {
    return 0;
}

Point UnavailableDesktop::mouseLocation() {
    return Point{};
}

std::vector<Display> UnavailableDesktop::displays() {
    return {};
}

// Null means no image for any display or rectangle, so callers must test the pointer before using
// it.
std::shared_ptr<const Image> UnavailableDesktop::createDisplayImage(DisplayID,
                                                                    const std::optional<Rect>&) {
    return nullptr;
}

std::shared_ptr<DisplayStream> UnavailableDesktop::createDisplayStream(DisplayID, int, int,
                                                                       std::int32_t) {
    return nullptr;
}

bool UnavailableDesktop::preflightScreenCaptureAccess() {
    return false;
}

bool UnavailableDesktop::requestScreenCaptureAccess() {
    return false;
}

// An empty array rather than a null Value: isNull() is false and callers can iterate over no
// windows.
Value UnavailableDesktop::windowList(std::uint32_t, std::uint32_t) {
    return Value{ValueArray{}};
}

// Stays empty even though currentApplication can describe this process.
std::vector<RunningApplication> UnavailableDesktop::runningApplications() {
    return {};
}

RunningApplication UnavailableDesktop::currentApplication() {
    return currentProcess();
}

std::vector<std::string> UnavailableDesktop::searchPaths(int directory, unsigned domainMask,
                                                         bool expandTilde) {
    // Without a home the user's domain has no folders, as everywhere on the platform.
    auto home = foundation::HomeDirectory::environmentFirst();
    if (!home) {
        // Clears the user domain and leaves the other bits alone, so a request for several domains
        // still gets the rest. The empty home passed below is therefore not paired with a
        // user-domain request.
        domainMask &= ~static_cast<unsigned>(foundation::StandardFolders::Domain::User);
    }
    return standardFolders(directory, domainMask, expandTilde, home.value_or(""));
}

std::optional<std::string> UnavailableDesktop::effectiveAppearanceName() {
    return std::nullopt;
}

// The name is not stored, so effectiveAppearanceName still answers nothing afterwards.
void UnavailableDesktop::setAppearanceNamed(const std::optional<std::string>&) {}

const UserDefaults& UnavailableDesktop::userDefaults() {
    return userDefaults_;
}

} // namespace platform::desktop
