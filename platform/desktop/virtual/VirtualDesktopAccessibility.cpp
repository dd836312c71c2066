// The accessibility side of the virtual desktop: elements, attributes, actions, hit-testing and
// observers.
#include "platform/desktop/virtual/VirtualDesktop.h"

#include <algorithm>
#include <map>

namespace platform::desktop {

namespace {

// What the platform's applications announce when an attribute is written.
std::vector<std::string> notificationsForWrite(const std::string& attribute, const Value& value) {
    // Attributes whose announcement does not depend on the value written. Setting the selected
    // text and setting its range are both announced as AXSelectedTextChanged.
    static const std::map<std::string, std::string> changes{
        {"AXValue", "AXValueChanged"},
        {"AXTitle", "AXTitleChanged"},
        {"AXPosition", "AXMoved"},
        {"AXSize", "AXResized"},
        {"AXSelectedText", "AXSelectedTextChanged"},
        {"AXSelectedTextRange", "AXSelectedTextChanged"},
        {"AXSelectedChildren", "AXSelectedChildrenChanged"},
        {"AXSelectedRows", "AXSelectedRowsChanged"}};
    if (auto found = changes.find(attribute); found != changes.end()) {
        return {found->second};
    }
    // The remaining attributes are announced according to a boolean, so a value of another kind
    // announces nothing.
    const bool* on = value.get<bool>();
    if (!on) {
        return {};
    }
    // Focus and main window are announced only when gained; writing false stays silent. Minimized
    // and hidden below announce both directions.
    if (attribute == "AXFocused" && *on) {
        return {"AXFocusedUIElementChanged"};
    }
    if (attribute == "AXMain" && *on) {
        return {"AXMainWindowChanged"};
    }
    if (attribute == "AXMinimized") {
        return {*on ? "AXWindowMiniaturized" : "AXWindowDeminiaturized"};
    }
    if (attribute == "AXHidden") {
        return {*on ? "AXApplicationHidden" : "AXApplicationShown"};
    }
    return {};
}

// Keep in step with the system-wide branch of synthesizedAttribute: a name listed here but not
// answered there would be reported as unsupported when read.
const std::vector<std::string> systemWideAttributes{"AXRole", "AXFocusedApplication",
                                                    "AXFocusedUIElement"};

// Judged by name alone, so a write to one of these is refused even if the element stores an
// attribute of the same name or has no identifier.
bool isSynthesized(const std::string& name) {
    return name == "AXRole" || name == "AXIdentifier" || name == "AXParent" || name == "AXChildren";
}

// Gives a pointer to the stored value for changing it in place, or null. Adding an entry to the
// list may invalidate the pointer, so use it at once.
Value* findAttribute(SceneElement& element, const std::string& name) {
    for (auto& [key, value] : element.attributes.entries) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

const SceneAction* findAction(const SceneElement& element, const std::string& name) {
    for (const SceneAction& action : element.actions) {
        if (action.name == name) {
            return &action;
        }
    }
    return nullptr;
}

} // namespace

// Finds terminated applications as well; callers that need a living one test that themselves, as
// check and createObserver do. The first entry with the pid wins.
SceneApplication* VirtualDesktop::application(int pid) {
    for (SceneApplication& app : scene_.applications) {
        if (app.info.pid == pid) {
            return &app;
        }
    }
    return nullptr;
}

// Gives the first application in scene order that is active and not terminated, or null, so
// callers must handle having no active application.
SceneApplication* VirtualDesktop::activeApplication() {
    for (SceneApplication& app : scene_.applications) {
        if (app.info.active && !app.info.terminated) {
            return &app;
        }
    }
    return nullptr;
}

// Separates a missing process from a missing element: an unknown or terminated pid gives
// CannotComplete, a bad or dead node gives InvalidUIElement. With three elements, indices -1 and 3
// are both invalid.
AXError VirtualDesktop::check(const ElementRef& element) {
    if (element.isSystemWide()) {
        return AXError::Success;
    }
    SceneApplication* app = application(element.pid);
    if (!app || app->info.terminated) {
        return AXError::CannotComplete;
    }
    // The range tests come first because the alive flag can be read only for an index inside the
    // list.
    if (element.node < 0 || element.node >= static_cast<int>(app->elements.size()) ||
        !app->elements[element.node].alive) {
        return AXError::InvalidUIElement;
    }
    return AXError::Success;
}

SceneElement& VirtualDesktop::node(const ElementRef& element) {
    return application(element.pid)->elements[element.node];
}

// Derives the attributes that follow from the element tree or the active application. These are
// not taken from the stored list, except that the focus search reads the stored AXFocused values.
std::optional<Value> VirtualDesktop::synthesizedAttribute(const ElementRef& element,
                                                          const std::string& name) {
    if (element.isSystemWide()) {
        SceneApplication* active = activeApplication();
        if (name == "AXRole") {
            return Value{"AXSystemWide"};
        }
        if (name == "AXFocusedApplication") {
            // Without an active application this is a null Value, so the caller sees NoValue and
            // not AttributeUnsupported.
            return active ? Value{ElementRef::application(active->info.pid)} : Value{};
        }
        if (name == "AXFocusedUIElement" && active) {
            // The first living element whose AXFocused is exactly true is the answer. If there is
            // none, the code falls through to the null Value below.
            for (std::size_t i = 0; i < active->elements.size(); ++i) {
                const Value* focused = active->elements[i].attributes.find("AXFocused");
                if (active->elements[i].alive && focused && *focused == Value{true}) {
                    return Value{ElementRef::inApplication(active->info.pid, static_cast<int>(i))};
                }
            }
        }
        return name == "AXFocusedUIElement" ? std::optional<Value>(Value{}) : std::nullopt;
    }
    const SceneElement& element_node = node(element);
    if (name == "AXRole") {
        return Value{element_node.role};
    }
    if (name == "AXIdentifier" && element_node.identifier) {
        return Value{*element_node.identifier};
    }
    // A negative parent marks an element without one; AXParent then yields no derived value, and
    // attributeNames leaves it out on the same condition.
    if (name == "AXParent" && element_node.parent >= 0) {
        return Value{ElementRef::inApplication(element.pid, element_node.parent)};
    }
    if (name == "AXChildren") {
        ValueArray children;
        for (int child : element_node.children) {
            // Removal only clears the alive flag and leaves the index in the parent's list, so
            // dead children have to be filtered out here.
            if (application(element.pid)->elements[child].alive) {
                children.items.emplace_back(ElementRef::inApplication(element.pid, child));
            }
        }
        return Value{std::move(children)};
    }
    return std::nullopt;
}

// The system-wide element belongs to no process and reports 0.
AXResult<int> VirtualDesktop::elementPid(const ElementRef& element) {
    std::lock_guard lock(mutex_);
    if (AXError error = check(element); error != AXError::Success) {
        return axFailure<int>(error);
    }
    return {AXError::Success, element.isSystemWide() ? 0 : element.pid};
}

// The names follow the same conditions as synthesizedAttribute. A stored attribute is listed even
// when its value is null, so a listed name can still read as NoValue.
AXResult<std::vector<std::string>> VirtualDesktop::attributeNames(const ElementRef& element) {
    std::lock_guard lock(mutex_);
    if (AXError error = check(element); error != AXError::Success) {
        return axFailure<std::vector<std::string>>(error);
    }
    if (element.isSystemWide()) {
        return {AXError::Success, systemWideAttributes};
    }
    const SceneElement& element_node = node(element);
    std::vector<std::string> names{"AXRole"};
    if (element_node.identifier) {
        names.push_back("AXIdentifier");
    }
    for (const auto& [name, value] : element_node.attributes.entries) {
        names.push_back(name);
    }
    if (element_node.parent >= 0) {
        names.push_back("AXParent");
    }
    names.push_back("AXChildren");
    return {AXError::Success, names};
}

AXResult<Value> VirtualDesktop::attributeValue(const ElementRef& element, const std::string& name) {
    std::lock_guard lock(mutex_);
    if (AXError error = check(element); error != AXError::Success) {
        return axFailure<Value>(error);
    }
    // A derived value takes precedence over a stored one of the same name. The stored list is
    // consulted only for real elements, because node cannot take the system-wide one.
    std::optional<Value> value = synthesizedAttribute(element, name);
    if (!value && !element.isSystemWide()) {
        if (const Value* stored = node(element).attributes.find(name)) {
            value = *stored;
        }
    }
    if (!value) {
        return axFailure<Value>(AXError::AttributeUnsupported);
    }
    if (value->isNull()) {
        return axFailure<Value>(AXError::NoValue);
    }
    return {AXError::Success, *value};
}

AXResult<bool> VirtualDesktop::isAttributeSettable(const ElementRef& element,
                                                   const std::string& name) {
    std::lock_guard lock(mutex_);
    if (AXError error = check(element); error != AXError::Success) {
        return axFailure<bool>(error);
    }
    // Any derived attribute, even one whose value is null, is known but read-only: the call
    // succeeds with false instead of failing.
    if (synthesizedAttribute(element, name)) {
        return {AXError::Success, false};
    }
    if (element.isSystemWide() || !node(element).attributes.find(name)) {
        return axFailure<bool>(AXError::AttributeUnsupported);
    }
    return {AXError::Success, node(element).settable.count(name) > 0};
}

// Checks everything before the first change, so a refused write leaves the scene untouched and
// announces nothing.
AXError VirtualDesktop::setAttributeValue(const ElementRef& element, const std::string& name,
                                          const Value& value) {
    Outcome outcome;
    {
        std::lock_guard lock(mutex_);
        if (AXError error = check(element); error != AXError::Success) {
            return error;
        }
        if (element.isSystemWide() || isSynthesized(name)) {
            return AXError::AttributeUnsupported;
        }
        SceneElement& element_node = node(element);
        const Value* current = element_node.attributes.find(name);
        if (!current || !element_node.settable.count(name)) {
            return AXError::AttributeUnsupported;
        }
        // A stored null has no kind to compare, so it accepts any value. Otherwise the kind must
        // stay the same: writing a text over a stored boolean gives IllegalArgument.
        if (!current->isNull() && !current->sameKindAs(value)) {
            return AXError::IllegalArgument;
        }
        writeAttribute(element, name, value, outcome);
    }
    // The inner scope has ended and released the lock by now; moving this call inside would run
    // finish with mutex_ held.
    finish(std::move(outcome));
    return AXError::Success;
}

// Shared by direct writes and by the attribute changes of an action. It updates the scene first
// and then queues the matching notifications in outcome.
void VirtualDesktop::writeAttribute(const ElementRef& element, const std::string& name,
                                    const Value& value, Outcome& outcome) {
    SceneElement& element_node = node(element);
    // Clearing comes before the store below; in the reverse order the written element would lose
    // the focus as well. Only elements that already have AXFocused are touched, and their change
    // to false is not announced.
    if (name == "AXFocused" && value == Value{true}) {
        // One element of an application has the focus at a time.
        for (SceneElement& other : application(element.pid)->elements) {
            if (Value* focused = findAttribute(other, "AXFocused")) {
                *focused = Value{false};
            }
        }
    }
    // setAttributeValue has already made sure that the attribute exists, so the appending branch
    // serves actions that set something the element did not have.
    if (Value* stored = findAttribute(element_node, name)) {
        *stored = value;
    } else {
        element_node.attributes.entries.emplace_back(name, value);
    }
    for (const std::string& notification : notificationsForWrite(name, value)) {
        notify(element, notification, outcome);
    }
}

AXResult<std::vector<std::string>>
VirtualDesktop::parameterizedAttributeNames(const ElementRef& element) {
    std::lock_guard lock(mutex_);
    if (AXError error = check(element); error != AXError::Success) {
        return axFailure<std::vector<std::string>>(error);
    }
    if (element.isSystemWide()) {
        return {AXError::Success, {}};
    }
    return {AXError::Success, node(element).parameterizedAttributes};
}

AXResult<std::vector<std::string>> VirtualDesktop::actionNames(const ElementRef& element) {
    std::lock_guard lock(mutex_);
    if (AXError error = check(element); error != AXError::Success) {
        return axFailure<std::vector<std::string>>(error);
    }
    std::vector<std::string> names;
    // The system-wide element has no actions: asking for the names succeeds with an empty list,
    // while describing or performing one gives ActionUnsupported.
    if (!element.isSystemWide()) {
        for (const SceneAction& action : node(element).actions) {
            names.push_back(action.name);
        }
    }
    return {AXError::Success, names};
}

AXResult<std::string> VirtualDesktop::actionDescription(const ElementRef& element,
                                                        const std::string& action) {
    std::lock_guard lock(mutex_);
    if (AXError error = check(element); error != AXError::Success) {
        return axFailure<std::string>(error);
    }
    // The test guards node, which must not be called for the system-wide element even though check
    // accepted it.
    const SceneAction* found = element.isSystemWide() ? nullptr : findAction(node(element), action);
    if (!found) {
        return axFailure<std::string>(AXError::ActionUnsupported);
    }
    return {AXError::Success, found->description};
}

// Carries out the steps that the scene lists for the action, in a fixed order: attribute writes,
// listed notifications, the distributed notification, then removal. Notifications from the writes
// therefore precede the listed ones, and those about destroyed elements come last among the
// deliveries.
AXError VirtualDesktop::performAction(const ElementRef& element, const std::string& action) {
    Outcome outcome;
    {
        std::lock_guard lock(mutex_);
        if (AXError error = check(element); error != AXError::Success) {
            return error;
        }
        const SceneAction* found =
            element.isSystemWide() ? nullptr : findAction(node(element), action);
        if (!found) {
            return AXError::ActionUnsupported;
        }
        SceneAction performed = *found; // the element may go away below
        // These writes bypass the settable and kind checks that setAttributeValue makes, so an
        // action can change attributes a client may not write.
        for (const auto& [name, value] : performed.sets.entries) {
            writeAttribute(element, name, value, outcome);
        }
        for (const std::string& notification : performed.notifies) {
            notify(element, notification, outcome);
        }
        if (performed.postsDistributed) {
            outcome.distributed.push_back(performed.distributedName);
        }
        if (performed.removes) {
            removeSubtree(element, outcome);
        }
    }
    finish(std::move(outcome));
    return AXError::Success;
}

// Walks the tree with an explicit stack, parents before their children. If element 2 has the
// childless children 3 and 4, the stack goes from [2] to [3, 4], and the announcements come in the
// order 2, 4, 3.
void VirtualDesktop::removeSubtree(const ElementRef& element, Outcome& outcome) {
    std::vector<int> pending{element.node};
    while (!pending.empty()) {
        int index = pending.back();
        pending.pop_back();
        SceneElement& gone = application(element.pid)->elements[index];
        // An element removed earlier is neither announced a second time nor descended into.
        if (!gone.alive) {
            continue;
        }
        notify(ElementRef::inApplication(element.pid, index), "AXUIElementDestroyed", outcome);
        gone.alive = false;
        pending.insert(pending.end(), gone.children.begin(), gone.children.end());
    }
}

// A frame needs both attributes, and with the expected kinds; an element lacking either has no
// frame and cannot be hit.
std::optional<Rect> VirtualDesktop::frameOf(const SceneElement& element) {
    const Value* position = element.attributes.find("AXPosition");
    const Value* size = element.attributes.find("AXSize");
    if (!position || !size || !position->is<Point>() || !size->is<Size>()) {
        return std::nullopt;
    }
    return Rect{position->as<Point>(), size->as<Size>()};
}

// Starts at element 0, standing for the application, and goes down one level at a time into the
// first child whose frame contains the point. With a window at (0,0) of size 100x100 holding a
// childless button at (10,10) of size 20x20, the point (15,15) gives the button, (50,50) the
// window and (200,200) nothing.
std::optional<ElementRef> VirtualDesktop::hitTest(SceneApplication& app, Point position) {
    int current = 0;
    for (bool descended = true; descended;) {
        descended = false;
        for (int child : app.elements[current].children) {
            const SceneElement& candidate = app.elements[child];
            auto frame = frameOf(candidate);
            // A child that fails this test hides its whole subtree: descendants that reach beyond
            // its frame, or sit under a child without a frame, are not found. Among overlapping
            // siblings the earlier one wins.
            if (candidate.alive && frame && contains(*frame, position)) {
                current = child;
                descended = true;
                break;
            }
        }
    }
    // Never having left element 0 means that no child was hit. An empty result lets
    // elementAtPosition go on to the next application.
    if (current == 0) {
        return std::nullopt;
    }
    return ElementRef::inApplication(app.info.pid, current);
}

AXResult<ElementRef> VirtualDesktop::elementAtPosition(const ElementRef& root, Point position) {
    std::lock_guard lock(mutex_);
    if (AXError error = check(root); error != AXError::Success) {
        return axFailure<ElementRef>(error);
    }
    std::vector<SceneApplication*> searched;
    if (root.isSystemWide()) {
        // The active application is searched first, then the inactive ones in scene order, so it
        // wins where windows of different applications overlap.
        if (SceneApplication* active = activeApplication()) {
            searched.push_back(active);
        }
        for (SceneApplication& app : scene_.applications) {
            if (!app.info.terminated && !app.info.active) {
                searched.push_back(&app);
            }
        }
    } else if (root.isApplication()) {
        // Cannot be null, since check has already found this application and seen that it is not
        // terminated.
        searched.push_back(application(root.pid));
    } else {
        return axFailure<ElementRef>(AXError::IllegalArgument);
    }
    for (SceneApplication* app : searched) {
        if (auto hit = hitTest(*app, position)) {
            return {AXError::Success, *hit};
        }
    }
    return axFailure<ElementRef>(AXError::NoValue);
}

AXError VirtualDesktop::setMessagingTimeout(const ElementRef& element, float seconds) {
    std::lock_guard lock(mutex_);
    // Written as a negated comparison so that NaN is refused too; "seconds < 0" would be false for
    // it and let it through. Zero is accepted.
    if (!(seconds >= 0)) {
        return AXError::IllegalArgument;
    }
    if (AXError error = check(element); error != AXError::Success) {
        return error;
    }
    messagingTimeouts_[element] = seconds;
    return AXError::Success;
}

// Records the event for the application without changing any element or the modifier state. The
// event carries the current pointer position and modifier flags.
AXError VirtualDesktop::postKeyboardEvent(const ElementRef& target, std::uint16_t character,
                                          std::uint16_t virtualKey, bool keyDown) {
    std::lock_guard lock(mutex_);
    if (AXError error = check(target); error != AXError::Success) {
        return error;
    }
    int pid = target.pid;
    // A key sent to the system-wide element goes to the active application, and the record holds
    // that application's pid. Any other target must be an application element.
    if (target.isSystemWide()) {
        SceneApplication* active = activeApplication();
        if (!active) {
            return AXError::CannotComplete;
        }
        pid = active->info.pid;
    } else if (!target.isApplication()) {
        return AXError::IllegalArgument;
    }
    Event event(keyDown ? event_type::KeyDown : event_type::KeyUp, pointer_);
    event.setIntegerField(event_field::KeyboardEventKeycode, virtualKey);
    event.setFlags(modifierFlags_);
    postedEvents_.push_back(PostedEvent{event, std::nullopt, pid, character});
    return AXError::Success;
}

// The returned pointer is the only lasting owner, because the desktop keeps just a weak one. When
// the caller drops it, its registrations fall silent.
AXResult<std::shared_ptr<Observer>> VirtualDesktop::createObserver(int pid,
                                                                   Observer::Callback callback) {
    std::lock_guard lock(mutex_);
    SceneApplication* app = application(pid);
    if (!callback || !app || app->info.terminated) {
        return axFailure<std::shared_ptr<Observer>>(AXError::IllegalArgument);
    }
    auto observer = std::make_shared<Observer>(pid, std::move(callback));
    // Entries of released observers are dropped on each creation, which keeps the list from
    // growing without end.
    std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
    observers_.push_back(observer);
    return {AXError::Success, observer};
}

AXError VirtualDesktop::addNotification(const std::shared_ptr<Observer>& observer,
                                        const ElementRef& element, const std::string& notification,
                                        std::int64_t refcon) {
    std::lock_guard lock(mutex_);
    // The null test has to come first: an expired weak pointer locks to null and would compare
    // equal to a null observer.
    bool known = observer && std::any_of(observers_.begin(), observers_.end(),
                                         [&](auto& weak) { return weak.lock() == observer; });
    if (!known) {
        return AXError::InvalidUIElementObserver;
    }
    if (AXError error = check(element); error != AXError::Success) {
        return error;
    }
    // An observer is bound to the pid it was created for and cannot watch elements of another
    // application or the system-wide element.
    if (notification.empty() || element.isSystemWide() || element.pid != observer->pid()) {
        return AXError::IllegalArgument;
    }
    // Clears out entries of released observers before looking for a duplicate.
    std::erase_if(registrations_, [](const Registration& r) { return r.observer.expired(); });
    for (const Registration& r : registrations_) {
        // The refcon is not compared, so registering again with a different refcon is still
        // refused and the first one stays in force.
        if (r.key == observer.get() && r.element == element && r.notification == notification) {
            return AXError::NotificationAlreadyRegistered;
        }
    }
    registrations_.push_back(Registration{observer, observer.get(), element, notification, refcon});
    return AXError::Success;
}

AXError VirtualDesktop::removeNotification(const std::shared_ptr<Observer>& observer,
                                           const ElementRef& element,
                                           const std::string& notification) {
    std::lock_guard lock(mutex_);
    bool known = observer && std::any_of(observers_.begin(), observers_.end(),
                                         [&](auto& weak) { return weak.lock() == observer; });
    if (!known) {
        return AXError::InvalidUIElementObserver;
    }
    // The element is checked before the registrations are searched, so a destroyed element gives
    // InvalidUIElement even if an entry for it exists.
    if (AXError error = check(element); error != AXError::Success) {
        return error;
    }
    // Removes at most one entry, as addNotification refuses duplicates; a count of zero becomes
    // NotificationNotRegistered.
    auto removed = std::erase_if(registrations_, [&](const Registration& r) {
        return r.key == observer.get() && r.element == element && r.notification == notification;
    });
    return removed ? AXError::Success : AXError::NotificationNotRegistered;
}

// Only queues; no callback runs here. The delivery names the element that changed, even when the
// registration was made on the application element. An observer registered on both hears the
// change twice, each time with that registration's refcon.
void VirtualDesktop::notify(const ElementRef& element, const std::string& notification,
                            Outcome& outcome) {
    ElementRef applicationElement = ElementRef::application(element.pid);
    for (const Registration& r : registrations_) {
        // Registering on the application element hears every element of the application.
        bool heard = r.element == element || r.element == applicationElement;
        if (!heard || r.notification != notification) {
            continue;
        }
        outcome.deliveries.push_back(Delivery{r.observer, element, notification, r.refcon});
    }
}

void VirtualDesktop::finish(Outcome outcome) {
    for (Delivery& delivery : outcome.deliveries) {
        // The closure takes over its Delivery and so does not depend on outcome, which ends with
        // this function.
        deliverOnMainRunLoop([delivery = std::move(delivery)] {
            // The observer is looked up only when the closure runs, so one released since the
            // change is skipped. The strong pointer then keeps it alive during its callback.
            if (auto observer = delivery.observer.lock()) {
                observer->deliver(delivery.element, delivery.notification, delivery.refcon);
            }
        });
    }
    for (const auto& name : outcome.distributed) {
        postDistributedNotification(name);
    }
}

} // namespace platform::desktop
