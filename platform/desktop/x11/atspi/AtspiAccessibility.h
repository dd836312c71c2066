#pragma once

#include "platform/desktop/AXError.h"
#include "platform/desktop/ElementRef.h"
#include "platform/desktop/Observer.h"
#include "platform/desktop/Value.h"
#include "platform/desktop/x11/X11Layout.h"
#include "platform/desktop/x11/atspi/ApplicationKeyboard.h"

#include <atspi/atspi.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::desktop {

class GLibContextSource;
struct TextQueryMapping;

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
// A GObject this code holds a reference to.
template <typename T>
using Owned = std::unique_ptr<T, GObjectUnref>;
class MainRunLoop;

// Accessibility elements and observers of the session's applications, read over the AT-SPI bus.
// An element reference names an accessible this object holds: node 0 of a pid is that
// application, other nodes are numbered as accessibles are first handed out, so a reference stays
// the same for the same accessible. Everything runs on the main run loop's thread, which drives
// libatspi's GLib context in the default mode only. Without an accessibility bus every call
// answers APIDisabled.
class AtspiAccessibility {
public:
    // `layout` gives the display coordinates that screen extents are turned into; `keyboard`
    // focuses windows and types where a toolkit cannot set text itself.
    AtspiAccessibility(MainRunLoop& loop, std::function<X11Layout()> layout,
                       ApplicationKeyboard keyboard);
    ~AtspiAccessibility();
    AtspiAccessibility(const AtspiAccessibility&) = delete;
    AtspiAccessibility& operator=(const AtspiAccessibility&) = delete;

    // The accessibility bus answers and has accessibility enabled; with prompt, enables it.
    static bool isTrusted(bool prompt);

    AXResult<int> elementPid(const ElementRef& element);
    AXResult<std::vector<std::string>> attributeNames(const ElementRef& element);
    AXResult<Value> attributeValue(const ElementRef& element, const std::string& name);
    AXResult<bool> isAttributeSettable(const ElementRef& element, const std::string& name);
    AXError setAttributeValue(const ElementRef& element, const std::string& name,
                              const Value& value);
    // Text ranges of the mapping table, for elements with text.
    AXResult<std::vector<std::string>> parameterizedAttributeNames(const ElementRef& element);
    AXResult<Value> parameterizedAttributeValue(const ElementRef& element, const std::string& name,
                                                const Value& parameter);
    AXResult<std::vector<std::string>> actionNames(const ElementRef& element);
    AXResult<std::string> actionDescription(const ElementRef& element, const std::string& action);
    AXError performAction(const ElementRef& element, const std::string& action);
    AXResult<ElementRef> elementAtPosition(const ElementRef& root, Point position);
    AXError setMessagingTimeout(float seconds);

    AXResult<std::shared_ptr<Observer>> createObserver(int pid, Observer::Callback callback);
    AXError addNotification(const std::shared_ptr<Observer>& observer, const ElementRef& element,
                            const std::string& notification, std::int64_t refcon);
    AXError removeNotification(const std::shared_ptr<Observer>& observer, const ElementRef& element,
                               const std::string& notification);
    // A top-level window of `pid` now lies at `rootPixels`, as the X server reports.
    void windowChanged(int pid, const Rect& rootPixels, bool moved, bool resized);

private:
    struct Registration {
        std::weak_ptr<Observer> observer;
        ElementRef element;
        std::string notification;
        std::int64_t refcon;
    };

    // The accessible of a reference that is still there; lookUp does not ask whether it is.
    AXResult<AtspiAccessible*> resolve(const ElementRef& element);
    AXResult<AtspiAccessible*> lookUp(const ElementRef& element);
    AXError stillThere(const ElementRef& element, AtspiAccessible* accessible);
    AXError unreachable(AtspiAccessible* accessible);
    void forget(int node);
    ElementRef refFor(AtspiAccessible* accessible);
    AtspiAccessible* applicationOf(int pid);
    std::vector<Owned<AtspiAccessible>> applications();
    AtspiAccessible* focusedApplication();
    std::optional<Value> systemWideAttribute(const std::string& name);
    std::optional<Value> readAttribute(AtspiAccessible* accessible, const std::string& name,
                                       AXError& error);
    std::optional<Value> readValue(AtspiAccessible* accessible);
    AXResult<Value> readTextQuery(AtspiAccessible* accessible, const TextQueryMapping& query,
                                  const Value& parameter);
    Value elementOrNothing(AtspiAccessible* accessible);
    AtspiAccessible* windowOf(AtspiAccessible* accessible);
    AXError grabFocus(int pid, AtspiAccessible* accessible);
    AXError typeText(int pid, AtspiAccessible* accessible, const Value& value);
    std::vector<std::string> supportedAttributes(AtspiAccessible* accessible);
    void listen(const std::string& eventType);
    void onEvent(const AtspiEvent* event);
    void announce(int pid, AtspiAccessible* subject, std::string_view notification);
    bool observed(int pid, std::string_view notification) const;
    AXError setSelected(AtspiAccessible* accessible, const Value& value);
    AXError performByKey(AtspiAccessible* accessible, const std::string& action);

    MainRunLoop& loop_;
    std::function<X11Layout()> layout_;
    ApplicationKeyboard keyboard_;
    std::shared_ptr<GLibContextSource> source_;
    bool connected_ = false;
    int timeoutMs_ = 0;
    std::unordered_map<int, AtspiAccessible*> nodes_;
    std::unordered_map<std::string, int> nodeIds_; // by bus name and path
    int nextNode_ = 1;
    std::vector<Registration> registrations_;
    std::unordered_map<std::string, AtspiEventListener*> listeners_;
    // Elements whose destruction was announced: toolkits repeat it, observers hear it once.
    std::unordered_set<int> announcedGone_;
};

} // namespace platform::desktop
