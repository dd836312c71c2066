// Accessibility on X: the session's applications over the AT-SPI bus. libatspi is not thread-safe,
// so every call hops to the main run loop's thread, which also drives libatspi's GLib context.
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/desktop/x11/X11WindowWatcher.h"
#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

namespace platform::desktop {

// On the loop's thread.
AtspiAccessibility& X11Desktop::accessibility() {
    // Built on first use. The accessibility object is assigned before the watcher exists, because
    // the watcher's callback dereferences accessibility_ without a check; the destructor undoes
    // the two in the opposite order for the same reason.
    if (!accessibility_) {
        // Both callbacks lead to methods that belong on the loop's thread and do not hop
        // themselves, so the accessibility object has to invoke them there.
        ApplicationKeyboard keys{
            [this](int pid) { return focusApplication(pid); },
            [this](int pid, const std::string& text) { return replaceFocusedText(pid, text); }};
        accessibility_ = std::make_unique<AtspiAccessibility>(
            connection_->loop(), [this] { return layout(); }, std::move(keys));
        // Few toolkits tell the accessibility bus that a window moved; the server always knows.
        windowWatcher_ = std::make_unique<X11WindowWatcher>(
            *connection_, [this](int pid, const Rect& rootPixels, bool moved, bool resized) {
                accessibility_->windowChanged(pid, rootPixels, moved, resized);
            });
    }
    return *accessibility_;
}

bool X11Desktop::isProcessTrusted(bool prompt) {
    // A static question: it neither hops to the loop's thread nor causes the accessibility object
    // to be built.
    return AtspiAccessibility::isTrusted(prompt);
}

AXResult<int> X11Desktop::elementPid(const ElementRef& element) {
    // The pattern of most methods below: accessibility() is evaluated inside the work, so that a
    // first request builds the object on the loop's thread and not on the caller's. Capturing by
    // reference works because call() waits for the work to finish before it returns.
    return connection_->call([&] { return accessibility().elementPid(element); });
}

AXResult<std::vector<std::string>> X11Desktop::attributeNames(const ElementRef& element) {
    return connection_->call([&] { return accessibility().attributeNames(element); });
}

AXResult<Value> X11Desktop::attributeValue(const ElementRef& element, const std::string& name) {
    return connection_->call([&] { return accessibility().attributeValue(element, name); });
}

AXResult<bool> X11Desktop::isAttributeSettable(const ElementRef& element, const std::string& name) {
    return connection_->call([&] { return accessibility().isAttributeSettable(element, name); });
}

AXError X11Desktop::setAttributeValue(const ElementRef& element, const std::string& name,
                                      const Value& value) {
    return connection_->call(
        [&] { return accessibility().setAttributeValue(element, name, value); });
}

AXResult<std::vector<std::string>>
X11Desktop::parameterizedAttributeNames(const ElementRef& element) {
    return connection_->call([&] { return accessibility().parameterizedAttributeNames(element); });
}

AXResult<Value> X11Desktop::parameterizedAttributeValue(const ElementRef& element,
                                                        const std::string& name,
                                                        const Value& parameter) {
    return connection_->call(
        [&] { return accessibility().parameterizedAttributeValue(element, name, parameter); });
}

AXResult<std::vector<std::string>> X11Desktop::actionNames(const ElementRef& element) {
    return connection_->call([&] { return accessibility().actionNames(element); });
}

AXResult<std::string> X11Desktop::actionDescription(const ElementRef& element,
                                                    const std::string& action) {
    return connection_->call([&] { return accessibility().actionDescription(element, action); });
}

AXError X11Desktop::performAction(const ElementRef& element, const std::string& action) {
    return connection_->call([&] { return accessibility().performAction(element, action); });
}

AXResult<ElementRef> X11Desktop::elementAtPosition(const ElementRef& root, Point position) {
    return connection_->call([&] { return accessibility().elementAtPosition(root, position); });
}

AXError X11Desktop::setMessagingTimeout(const ElementRef& element, float seconds) {
    // The element serves only as a check here. Its pid must be obtainable, otherwise that lookup's
    // error is the answer and no timeout is set. The system-wide element skips the lookup.
    if (!element.isSystemWide()) {
        if (auto pid = elementPid(element); !pid.ok()) {
            return pid.error;
        }
    }
    // The element is not passed on, so the timeout is given to the accessibility object as a
    // whole. For a caller on another thread this is a second hop after the one in elementPid(),
    // and other work of the loop may run between the two.
    return connection_->call([&] { return accessibility().setMessagingTimeout(seconds); });
}

AXResult<std::shared_ptr<Observer>> X11Desktop::createObserver(int pid,
                                                               Observer::Callback callback) {
    return connection_->call(
        [&] { return accessibility().createObserver(pid, std::move(callback)); });
}

AXError X11Desktop::addNotification(const std::shared_ptr<Observer>& observer,
                                    const ElementRef& element, const std::string& notification,
                                    std::int64_t refcon) {
    return connection_->call(
        [&] { return accessibility().addNotification(observer, element, notification, refcon); });
}

AXError X11Desktop::removeNotification(const std::shared_ptr<Observer>& observer,
                                       const ElementRef& element, const std::string& notification) {
    return connection_->call(
        [&] { return accessibility().removeNotification(observer, element, notification); });
}

} // namespace platform::desktop
