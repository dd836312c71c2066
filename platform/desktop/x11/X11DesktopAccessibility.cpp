// Accessibility on X: not served yet. Elements and observers need the session's accessibility
// bus, which this backend does not read; every call says so with the platform's "not
// implemented" code rather than pretending the desktop is empty.
#include "platform/desktop/x11/X11Desktop.h"

namespace platform::desktop {

bool X11Desktop::isProcessTrusted(bool) {
    return false;
}

AXResult<int> X11Desktop::elementPid(const ElementRef&) {
    return axFailure<int>(AXError::NotImplemented);
}

AXResult<std::vector<std::string>> X11Desktop::attributeNames(const ElementRef&) {
    return axFailure<std::vector<std::string>>(AXError::NotImplemented);
}

AXResult<Value> X11Desktop::attributeValue(const ElementRef&, const std::string&) {
    return axFailure<Value>(AXError::NotImplemented);
}

AXResult<bool> X11Desktop::isAttributeSettable(const ElementRef&, const std::string&) {
    return axFailure<bool>(AXError::NotImplemented);
}

AXError X11Desktop::setAttributeValue(const ElementRef&, const std::string&, const Value&) {
    return AXError::NotImplemented;
}

AXResult<std::vector<std::string>> X11Desktop::parameterizedAttributeNames(const ElementRef&) {
    return axFailure<std::vector<std::string>>(AXError::NotImplemented);
}

AXResult<std::vector<std::string>> X11Desktop::actionNames(const ElementRef&) {
    return axFailure<std::vector<std::string>>(AXError::NotImplemented);
}

AXResult<std::string> X11Desktop::actionDescription(const ElementRef&, const std::string&) {
    return axFailure<std::string>(AXError::NotImplemented);
}

AXError X11Desktop::performAction(const ElementRef&, const std::string&) {
    return AXError::NotImplemented;
}

AXResult<ElementRef> X11Desktop::elementAtPosition(const ElementRef&, Point) {
    return axFailure<ElementRef>(AXError::NotImplemented);
}

AXError X11Desktop::setMessagingTimeout(const ElementRef&, float) {
    return AXError::NotImplemented;
}

AXError X11Desktop::postKeyboardEvent(const ElementRef&, std::uint16_t, std::uint16_t, bool) {
    return AXError::NotImplemented;
}

AXResult<std::shared_ptr<Observer>> X11Desktop::createObserver(int, Observer::Callback) {
    return axFailure<std::shared_ptr<Observer>>(AXError::NotImplemented);
}

AXError X11Desktop::addNotification(const std::shared_ptr<Observer>&, const ElementRef&,
                                    const std::string&, std::int64_t) {
    return AXError::NotImplemented;
}

AXError X11Desktop::removeNotification(const std::shared_ptr<Observer>&, const ElementRef&,
                                       const std::string&) {
    return AXError::NotImplemented;
}

} // namespace platform::desktop
