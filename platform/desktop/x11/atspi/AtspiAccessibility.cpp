/*
 * Answers accessibility requests about other applications by turning them into libatspi calls. A
 * request names its target by process id and node number; lookUp or resolve finds the libatspi
 * object for it, and refFor goes the other way, numbering new objects and holding a reference to
 * them in nodes_. Where a call fails, unreachable pings the application to tell a hung one from a
 * vanished object. Events arrive through listeners started on the first registration that needs
 * them, and pass through onEvent and announce to the observers; changes of X windows join them at
 * windowChanged.
 */
#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

#include "platform/desktop/MainRunLoop.h"
#include "platform/desktop/x11/SessionBus.h"
#include "platform/desktop/x11/atspi/AtspiKeyActions.h"
#include "platform/desktop/x11/atspi/AtspiMapping.h"
#include "platform/desktop/x11/atspi/AtspiTextQueries.h"
#include "platform/desktop/x11/atspi/GLibContextSource.h"

#include <algorithm>
#include <cmath>
#include <dbus/dbus.h>
#include <gio/gio.h>
#include <iostream>

namespace platform::desktop {

namespace {

// The platform's default messaging time-out; libatspi's own is shorter than a slow page needs.
constexpr int defaultTimeoutMs = 6000;
// libatspi would spare young applications the time-out; the platform's applies from the start.
constexpr int startupTimeMs = -1;

struct GErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using GChars = std::unique_ptr<gchar, GFreeDeleter>;

const std::vector<std::string> systemWideAttributes{"AXRole", "AXFocusedApplication",
                                                    "AXFocusedUIElement"};

// Takes over a string that the caller has to free. Null and empty both come out as an empty
// string, so callers cannot tell a failed read from a blank one.
std::string text(gchar* owned) {
    GChars holder(owned);
    return owned ? std::string(owned) : std::string();
}

// An object whose state set cannot be had counts as not having the state.
bool hasState(AtspiAccessible* accessible, AtspiStateType state) {
    Owned<AtspiStateSet> states(atspi_accessible_get_state_set(accessible));
    return states && atspi_state_set_contains(states.get(), state);
}

std::string objectAttribute(AtspiAccessible* accessible, const char* key) {
    GHashTable* attributes = atspi_accessible_get_attributes(accessible, nullptr);
    if (!attributes) {
        return {};
    }
    // The value belongs to the table, so it is copied before the table is released.
    auto* value = static_cast<const char*>(g_hash_table_lookup(attributes, key));
    std::string result = value ? value : "";
    g_hash_table_unref(attributes);
    return result;
}

// libatspi may hand out a second object for one accessible once its cache let go of the first
// (as it does when an object leaves the tree): the bus name and path name the accessible itself.
std::string objectKey(AtspiAccessible* accessible) {
    // A newline can stand in neither a bus name nor an object path, so two different pairs cannot
    // give the same key.
    const AtspiApplication* application = accessible->parent.app;
    std::string key = application && application->bus_name ? application->bus_name : "";
    return key + '\n' + (accessible->parent.path ? accessible->parent.path : "");
}

RoleMapping mappedRole(AtspiAccessible* accessible) {
    AtspiRole role = atspi_accessible_get_role(accessible, nullptr);
    // GTK 3 calls its one-line entries text, as it does its text views.
    if (role == ATSPI_ROLE_TEXT && hasState(accessible, ATSPI_STATE_SINGLE_LINE)) {
        role = ATSPI_ROLE_ENTRY;
    }
    // Asked only for toggle buttons, the one role where it is passed on, to spare the other roles
    // a request.
    std::string xmlRoles =
        role == ATSPI_ROLE_TOGGLE_BUTTON ? objectAttribute(accessible, "xml-roles") : "";
    return roleMapping(role, xmlRoles);
}

// The roles whose AXValue is their checked state: readValue gives 1 or 0 for them, and
// setAttributeValue changes them by a press.
bool isToggle(AtspiRole role) {
    return role == ATSPI_ROLE_CHECK_BOX || role == ATSPI_ROLE_TOGGLE_BUTTON ||
           role == ATSPI_ROLE_RADIO_BUTTON || role == ATSPI_ROLE_CHECK_MENU_ITEM ||
           role == ATSPI_ROLE_RADIO_MENU_ITEM;
}

bool isTextField(AtspiAccessible* accessible) {
    return mappedRole(accessible).axRole == "AXTextField";
}

// Where toolkits bind the menu and escape keys: a context menu of text, the closing of a dialog or
// a menu.
bool takesKeyAction(AtspiAccessible* accessible, std::string_view axAction) {
    RoleMapping role = mappedRole(accessible);
    if (axAction == "AXShowMenu") {
        return (role.axRole == "AXTextField" || role.axRole == "AXTextArea" ||
                role.axRole == "AXWebArea") &&
               hasState(accessible, ATSPI_STATE_FOCUSABLE);
    }
    return axAction == "AXCancel" && (role.axSubrole == "AXDialog" || role.axRole == "AXMenu");
}

// Gives the place of the first action, in the element's own order, whose AT-SPI name can stand for
// axAction. What a name stands for depends on whether the element is a text field. Nothing is
// returned without an Action interface or a match; callers then try a key.
std::optional<int> actionIndex(AtspiAccessible* accessible, const std::string& axAction) {
    Owned<AtspiAction> action(atspi_accessible_get_action_iface(accessible));
    if (!action) {
        return std::nullopt;
    }
    const auto wanted = atspiActionsFor(axAction, isTextField(accessible));
    const gint count = atspi_action_get_n_actions(action.get(), nullptr);
    for (gint i = 0; i < count; ++i) {
        std::string name = text(atspi_action_get_action_name(action.get(), i, nullptr));
        if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) {
            return i;
        }
    }
    return std::nullopt;
}

bool hasIface(AtspiAccessible* accessible, const char* name) {
    GArray* interfaces = atspi_accessible_get_interfaces(accessible);
    bool found = false;
    for (guint i = 0; interfaces && i < interfaces->len; ++i) {
        found = found || std::string_view(g_array_index(interfaces, gchar*, i)) == name;
    }
    if (interfaces) {
        // The strings are the caller's as well as the array, and g_array_free releases only the
        // array, so they go first.
        for (guint i = 0; i < interfaces->len; ++i) {
            g_free(g_array_index(interfaces, gchar*, i));
        }
        g_array_free(interfaces, TRUE);
    }
    return found;
}

// The accessibility bus's launcher answers with an address and is asked whether accessibility is
// on; the launcher keeps that switch for every toolkit of the session.
std::optional<bool> accessibilityEnabled(GDBusConnection* bus) {
    // The address itself is not used: an answer shows that the launcher is there. No answer gives
    // an empty result and a switched-off bus gives false, and isTrusted offers to switch it on
    // only in the second case.
    GVariant* address = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
        G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, defaultTimeoutMs, nullptr, nullptr);
    if (!address) {
        return std::nullopt;
    }
    g_variant_unref(address);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, defaultTimeoutMs, nullptr, nullptr);
    if (!reply) {
        return std::nullopt;
    }
    GVariant* boxed = nullptr;
    // The property comes as a variant within a tuple. Anything in it but a boolean counts as off.
    g_variant_get(reply, "(v)", &boxed);
    bool enabled =
        g_variant_is_of_type(boxed, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(boxed);
    g_variant_unref(boxed);
    g_variant_unref(reply);
    return enabled;
}

bool enableAccessibility(GDBusConnection* bus) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)),
        nullptr, G_DBUS_CALL_FLAGS_NONE, defaultTimeoutMs, nullptr, nullptr);
    // The reply to Set carries no value, so only its arrival matters.
    if (reply) {
        g_variant_unref(reply);
    }
    return reply != nullptr;
}

} // namespace

// atspi_init gives 0 on success and 1 when it had already been called, so both count as connected.
// The GLib source is put into the main run loop so that bus events are dispatched there; the
// destructor takes it out of the same mode.
AtspiAccessibility::AtspiAccessibility(MainRunLoop& loop, std::function<X11Layout()> layout,
                                       ApplicationKeyboard keyboard)
    : loop_(loop), layout_(std::move(layout)), keyboard_(std::move(keyboard)),
      source_(std::make_shared<GLibContextSource>()) {
    // libatspi aborts the process when a call finds no bus, so without one nothing reaches it.
    connected_ = atspi_init() != 2;
    timeoutMs_ = defaultTimeoutMs;
    atspi_set_timeout(timeoutMs_, startupTimeMs);
    loop_.addSource(source_, DefaultRunLoopMode);
}

// Listeners go first, as their callbacks hold this object as a bare pointer. The references
// released after them are the ones refFor took for nodes_.
AtspiAccessibility::~AtspiAccessibility() {
    for (auto& [type, listener] : listeners_) {
        atspi_event_listener_deregister(listener, type.c_str(), nullptr);
        g_object_unref(listener);
    }
    for (auto& [node, accessible] : nodes_) {
        g_object_unref(accessible);
    }
    loop_.removeSource(source_, DefaultRunLoopMode);
}

bool AtspiAccessibility::isTrusted(bool prompt) {
    GDBusConnection* bus = openSessionBus();
    if (!bus) {
        return false;
    }
    std::optional<bool> enabled = accessibilityEnabled(bus);
    // The comparison holds only for an answer of false, not for a missing one. After switching on,
    // the state is asked again and not assumed, so the result is what the bus reports.
    if (enabled == false && prompt && enableAccessibility(bus)) {
        std::cerr << "libquenta: accessibility was off on this session's accessibility bus and is "
                     "now on; applications started before now stay invisible until restarted.\n";
        enabled = accessibilityEnabled(bus);
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return enabled.value_or(false);
}

// The children of the desktop are the applications on the bus. One that cannot be fetched, as when
// it leaves during the loop, is passed over, so the list may be shorter than count.
std::vector<Owned<AtspiAccessible>> AtspiAccessibility::applications() {
    std::vector<Owned<AtspiAccessible>> found;
    Owned<AtspiAccessible> desktop(atspi_get_desktop(0));
    const gint count = desktop ? atspi_accessible_get_child_count(desktop.get(), nullptr) : 0;
    for (gint i = 0; i < count; ++i) {
        if (AtspiAccessible* child =
                atspi_accessible_get_child_at_index(desktop.get(), i, nullptr)) {
            found.emplace_back(child);
        }
    }
    return found;
}

// The desktop keeps its applications, so the pointer stays good after the list is let go.
AtspiAccessible* AtspiAccessibility::applicationOf(int pid) {
    for (auto& application : applications()) {
        // No process has an id of 0 or below, so such a pid matches nothing, whatever the bus
        // answers.
        if (pid > 0 &&
            static_cast<int>(atspi_accessible_get_process_id(application.get(), nullptr)) == pid) {
            return application.get();
        }
    }
    return nullptr;
}

// The application with the active window.
AtspiAccessible* AtspiAccessibility::focusedApplication() {
    for (auto& application : applications()) {
        const gint count = atspi_accessible_get_child_count(application.get(), nullptr);
        for (gint i = 0; i < count; ++i) {
            // Only direct children of the application are looked at, which is where its windows
            // are. The first application with an active one is lent to the caller, who must not
            // release it.
            Owned<AtspiAccessible> window(
                atspi_accessible_get_child_at_index(application.get(), i, nullptr));
            if (window && hasState(window.get(), ATSPI_STATE_ACTIVE)) {
                return application.get();
            }
        }
    }
    return nullptr;
}

namespace {

// The focused element below an application, found by the toolkit through collection matching.
AtspiAccessible* focusedIn(AtspiAccessible* application) {
    Owned<AtspiCollection> collection(atspi_accessible_get_collection_iface(application));
    if (!collection) {
        return nullptr;
    }
    // The state set is the only condition: the rule's attributes, roles and interfaces are null,
    // and matching all of nothing holds for any object. The result, where there is one, carries a
    // reference that the caller has to give up, as elementOrNothing does.
    Owned<AtspiStateSet> focused(atspi_state_set_new(nullptr));
    atspi_state_set_add(focused.get(), ATSPI_STATE_FOCUSED);
    Owned<AtspiMatchRule> rule(atspi_match_rule_new(
        focused.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, nullptr,
        ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, FALSE));
    GArray* matches = atspi_collection_get_matches(
        collection.get(), rule.get(), ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, nullptr);
    AtspiAccessible* found = nullptr;
    for (guint i = 0; matches && i < matches->len; ++i) {
        AtspiAccessible* match = g_array_index(matches, AtspiAccessible*, i);
        // One match is asked for. Should more come, their references are dropped here, since
        // freeing the array does not release them.
        found ? g_object_unref(match) : void(found = match);
    }
    if (matches) {
        g_array_free(matches, TRUE);
    }
    return found;
}

} // namespace

std::optional<Value> AtspiAccessibility::systemWideAttribute(const std::string& name) {
    if (name == "AXRole") {
        return Value{"AXSystemWide"};
    }
    AtspiAccessible* application = focusedApplication();
    if (name == "AXFocusedApplication") {
        // focusedApplication only lends its pointer, while elementOrNothing gives up a reference,
        // so one is added for it.
        return application
                   ? elementOrNothing(static_cast<AtspiAccessible*>(g_object_ref(application)))
                   : Value{};
    }
    // Reached for any name but the two above; attributeValue afterwards turns down those that are
    // not in systemWideAttributes.
    return application ? elementOrNothing(focusedIn(application)) : Value{};
}

// Finds the object and makes sure it still answers, in that order, as an object that is gone can
// still be in nodes_. The pointer is lent: nodes_ or the desktop keeps the reference, and callers
// must not release it.
AXResult<AtspiAccessible*> AtspiAccessibility::resolve(const ElementRef& element) {
    auto found = lookUp(element);
    AXError alive = found.ok() ? stillThere(element, found.value) : found.error;
    return alive == AXError::Success ? found : axFailure<AtspiAccessible*>(alive);
}

AXError AtspiAccessibility::stillThere(const ElementRef& element, AtspiAccessible* accessible) {
    if (!hasState(accessible, ATSPI_STATE_DEFUNCT)) {
        return AXError::Success;
    }
    AXError error = unreachable(accessible);
    // With a hung application the node is kept, so the same reference works again once it answers.
    // After forget the pointer may be dangling, so callers must leave it alone on any error.
    // Applications have no node to drop.
    if (error == AXError::InvalidUIElement && !element.isApplication()) {
        forget(element.node); // numbers are never reused, so the reference stays invalid
    }
    return error;
}

// Finds the object without asking whether it is alive; that is left to stillThere. The system-wide
// element stands for no single object and is refused, so methods that support it have to handle it
// before calling this.
AXResult<AtspiAccessible*> AtspiAccessibility::lookUp(const ElementRef& element) {
    if (!connected_) {
        return axFailure<AtspiAccessible*>(AXError::APIDisabled);
    }
    if (element.isSystemWide()) {
        return axFailure<AtspiAccessible*>(AXError::IllegalArgument);
    }
    AtspiAccessible* accessible = nullptr;
    if (element.isApplication()) {
        accessible = applicationOf(element.pid);
    } else if (auto found = nodes_.find(element.node); found != nodes_.end()) {
        accessible = found->second;
    }
    return accessible ? AXResult<AtspiAccessible*>{AXError::Success, accessible}
                      : axFailure<AtspiAccessible*>(AXError::InvalidUIElement);
}

// The node must be in nodes_, as it is when lookUp has just found it there. The key is computed
// from the object, so it has to be erased before the reference is given up.
void AtspiAccessibility::forget(int node) {
    auto found = nodes_.find(node);
    nodeIds_.erase(objectKey(found->second));
    g_object_unref(found->second);
    nodes_.erase(found);
}

// libatspi reports an object whose call failed as defunct, be it gone or its application hung:
// asking the application itself tells the two apart.
AXError AtspiAccessibility::unreachable(AtspiAccessible* accessible) {
    // Without an application, a connection or a name there is nobody to ask, and the object counts
    // as gone.
    AtspiApplication* application = accessible->parent.app;
    if (!application || !application->bus || !application->bus_name) {
        return AXError::InvalidUIElement;
    }
    DBusMessage* ping =
        dbus_message_new_method_call(application->bus_name, "/", DBUS_INTERFACE_PEER, "Ping");
    DBusError error;
    dbus_error_init(&error);
    // This can block for the whole time-out. Only silence means hung: when the application has
    // quit, the bus itself reports an error at once, and that gives InvalidUIElement, as does a
    // proper answer, since the application is then well and only the object is missing.
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(application->bus, ping, timeoutMs_, &error);
    dbus_message_unref(ping);
    const bool hung = !reply && dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY);
    if (reply) {
        dbus_message_unref(reply);
    }
    dbus_error_free(&error);
    return hung ? AXError::CannotComplete : AXError::InvalidUIElement;
}

// Gives an accessible the reference by which callers name it, leaving the caller's own hold on it
// as it was. An application is named by its process id alone and gets no node.
ElementRef AtspiAccessibility::refFor(AtspiAccessible* accessible) {
    const int pid = static_cast<int>(atspi_accessible_get_process_id(accessible, nullptr));
    if (atspi_accessible_get_role(accessible, nullptr) == ATSPI_ROLE_APPLICATION) {
        return ElementRef::application(pid);
    }
    // try_emplace looks up and assigns in one step. With nextNode_ at 7 a new key gets 7 and the
    // counter goes to 8; the same key later finds 7 again and the counter stays. The extra
    // reference keeps the object for as long as its number is in nodes_.
    auto [entry, added] = nodeIds_.try_emplace(objectKey(accessible), nextNode_);
    if (added) {
        g_object_ref(accessible);
        nodes_[nextNode_++] = accessible;
    }
    return ElementRef::inApplication(pid, entry->second);
}

// Uses up the caller's reference, also when the object was known already, so results of libatspi
// calls can be passed straight in. Null becomes a null value.
Value AtspiAccessibility::elementOrNothing(AtspiAccessible* accessible) {
    if (!accessible) {
        return Value{};
    }
    Value result{refFor(accessible)};
    g_object_unref(accessible);
    return result;
}

// Climbs from the element itself to the nearest window, so a window gives itself. The result
// carries a new reference. Null means that the walk came to the application or ran out of parents
// first.
AtspiAccessible* AtspiAccessibility::windowOf(AtspiAccessible* accessible) {
    // A reference of its own for the start, so that the loop can release whatever it leaves behind
    // in the same way at each step.
    g_object_ref(accessible);
    while (accessible) {
        AtspiRole role = atspi_accessible_get_role(accessible, nullptr);
        if (role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_WINDOW || role == ATSPI_ROLE_DIALOG ||
            role == ATSPI_ROLE_ALERT) {
            return accessible;
        }
        AtspiAccessible* parent = atspi_accessible_get_parent(accessible, nullptr);
        g_object_unref(accessible);
        accessible = parent && atspi_accessible_get_role(parent, nullptr) != ATSPI_ROLE_APPLICATION
                         ? parent
                         : nullptr;
        // The parent was the application: the walk ends here and its reference is not needed.
        if (!accessible && parent) {
            g_object_unref(parent);
        }
    }
    return nullptr;
}

std::optional<Value> AtspiAccessibility::readValue(AtspiAccessible* accessible) {
    AtspiRole role = atspi_accessible_get_role(accessible, nullptr);
    // Toggles come first, so that their checked state is given even where they have a Value or
    // Text interface too. Value in turn goes before Text, so an element with both gives its
    // number.
    if (isToggle(role)) {
        return Value{std::int64_t{hasState(accessible, ATSPI_STATE_CHECKED) ? 1 : 0}};
    }
    if (Owned<AtspiValue> value{atspi_accessible_get_value_iface(accessible)}) {
        return Value{atspi_value_get_current_value(value.get(), nullptr)};
    }
    // The text of a push button is its label, not a value.
    if (role == ATSPI_ROLE_PUSH_BUTTON) {
        return std::nullopt;
    }
    if (Owned<AtspiText> textIface{atspi_accessible_get_text_iface(accessible)}) {
        // An end of -1 means up to the last character.
        return Value{text(atspi_text_get_text(textIface.get(), 0, -1, nullptr))};
    }
    return std::nullopt;
}

// The names at the head are offered for all elements, the others by state and interface.
// setAttributeValue and isAttributeSettable also use this list to tell a read-only attribute from
// an unknown one.
std::vector<std::string> AtspiAccessibility::supportedAttributes(AtspiAccessible* accessible) {
    std::vector<std::string> names{
        "AXRole",       "AXSubrole", "AXRoleDescription", "AXTitle",  "AXDescription",
        "AXIdentifier", "AXEnabled", "AXFocused",         "AXParent", "AXChildren"};
    // Reads the value for real, so AXValue is listed just where a read would give one.
    if (readValue(accessible)) {
        names.push_back("AXValue");
    }
    if (hasState(accessible, ATSPI_STATE_SELECTABLE)) {
        names.push_back("AXSelected");
    }
    if (hasIface(accessible, "Component")) {
        for (const char* name : {"AXPosition", "AXSize", "AXWindow", "AXTopLevelUIElement"}) {
            names.push_back(name);
        }
    }
    if (hasIface(accessible, "Selection")) {
        names.push_back("AXSelectedChildren");
    }
    if (hasIface(accessible, "Text")) {
        auto text = textAttributeNames(false);
        names.insert(names.end(), text.begin(), text.end());
    }
    return names;
}

// An empty result takes its reason from error. Branches that merely have nothing to give leave it
// as attributeValue set it, at NoValue; those that cannot serve the name or the element put in
// their own.
std::optional<Value> AtspiAccessibility::readAttribute(AtspiAccessible* accessible,
                                                       const std::string& name, AXError& error) {
    if (name == "AXRole" || name == "AXSubrole" || name == "AXRoleDescription") {
        RoleMapping role = mappedRole(accessible);
        std::string_view value = name == "AXRole"      ? role.axRole
                                 : name == "AXSubrole" ? role.axSubrole
                                                       : role.description;
        return value.empty() ? std::nullopt : std::optional<Value>(std::string(value));
    }
    if (name == "AXTitle") {
        return Value{text(atspi_accessible_get_name(accessible, nullptr))};
    }
    if (name == "AXDescription") {
        return Value{text(atspi_accessible_get_description(accessible, nullptr))};
    }
    if (name == "AXIdentifier") {
        // Toolkits that give no accessible id may still carry one as an object attribute, which
        // browsers fill from the page; both may be empty.
        std::string id = text(atspi_accessible_get_accessible_id(accessible, nullptr));
        return Value{id.empty() ? objectAttribute(accessible, "id") : id};
    }
    if (name == "AXEnabled") {
        return Value{hasState(accessible, ATSPI_STATE_ENABLED)};
    }
    if (name == "AXFocused") {
        return Value{hasState(accessible, ATSPI_STATE_FOCUSED)};
    }
    if (name == "AXSelected") {
        return Value{hasState(accessible, ATSPI_STATE_SELECTED)};
    }
    if (name == "AXValue") {
        return readValue(accessible);
    }
    if (name == "AXParent") {
        AtspiAccessible* parent = atspi_accessible_get_parent(accessible, nullptr);
        // The parent of an application is the desktop frame, for which there is no element, so the
        // application reports no value.
        if (parent && atspi_accessible_get_role(parent, nullptr) == ATSPI_ROLE_DESKTOP_FRAME) {
            g_object_unref(parent);
            return std::nullopt;
        }
        return elementOrNothing(parent);
    }
    if (name == "AXChildren") {
        ValueArray children;
        const gint count = atspi_accessible_get_child_count(accessible, nullptr);
        for (gint i = 0; i < count; ++i) {
            // A child that cannot be fetched leaves a null in its place, so positions still match
            // the child indexes. The others get a node number here unless they have one, so a read
            // of children makes nodes_ grow.
            children.items.push_back(
                elementOrNothing(atspi_accessible_get_child_at_index(accessible, i, nullptr)));
        }
        return Value{std::move(children)};
    }
    if (name == "AXSelectedChildren") {
        Owned<AtspiSelection> selection{atspi_accessible_get_selection_iface(accessible)};
        if (!selection) {
            error = AXError::AttributeUnsupported;
            return std::nullopt;
        }
        ValueArray selected;
        const gint count = atspi_selection_get_n_selected_children(selection.get(), nullptr);
        for (gint i = 0; i < count; ++i) {
            selected.items.push_back(
                elementOrNothing(atspi_selection_get_selected_child(selection.get(), i, nullptr)));
        }
        return Value{std::move(selected)};
    }
    if (name == "AXWindow" || name == "AXTopLevelUIElement") {
        return elementOrNothing(windowOf(accessible));
    }
    if (name == "AXPosition" || name == "AXSize") {
        Owned<AtspiComponent> component{atspi_accessible_get_component_iface(accessible)};
        GError* raw = nullptr;
        AtspiRect* extents =
            component ? atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, &raw)
                      : nullptr;
        // Takes over the error, if there is one, so that it is released on each way out below.
        ErrorPtr failed(raw);
        if (!extents) {
            error = component ? unreachable(accessible) : AXError::AttributeUnsupported;
            return std::nullopt;
        }
        // The whole rectangle is converted even though one half is returned, since the layout
        // needs the place to convert by.
        Rect rect = layout_().toDisplay(extents->x, extents->y, extents->width, extents->height);
        g_boxed_free(ATSPI_TYPE_RECT, extents);
        return name == "AXPosition" ? Value{rect.origin} : Value{rect.size};
    }
    // Only text attributes without a parameter are answered here; the others belong to
    // parameterizedAttributeValue, which turns these down in the same way.
    if (auto query = textQueryFor(name); query && query->parameter == TextParameter::None) {
        auto answer = readTextQuery(accessible, *query, Value{});
        error = answer.error;
        return answer.ok() ? std::optional<Value>(std::move(answer.value)) : std::nullopt;
    }
    error = AXError::AttributeUnsupported;
    return std::nullopt;
}

AXResult<Value> AtspiAccessibility::readTextQuery(AtspiAccessible* accessible,
                                                  const TextQueryMapping& query,
                                                  const Value& parameter) {
    Owned<AtspiText> text{atspi_accessible_get_text_iface(accessible)};
    if (!text) {
        // The error depends on how the attribute was asked for: plain names and names with a
        // parameter each have their own kind of unsupported.
        return axFailure<Value>(query.parameter == TextParameter::None
                                    ? AXError::AttributeUnsupported
                                    : AXError::ParameterizedAttributeUnsupported);
    }
    auto answer = readText(accessible, text.get(), query, parameter, layout_());
    // Failure is the one error that does not say why, so the ping replaces it. Errors with a
    // meaning of their own pass through.
    return answer.error == AXError::Failure ? axFailure<Value>(unreachable(accessible)) : answer;
}

AXResult<std::vector<std::string>>
AtspiAccessibility::parameterizedAttributeNames(const ElementRef& element) {
    auto resolved = resolve(element);
    if (!resolved.ok()) {
        return axFailure<std::vector<std::string>>(resolved.error);
    }
    // An element without text has no such attributes, which is an empty list and not an error.
    return {AXError::Success, hasIface(resolved.value, "Text") ? textAttributeNames(true)
                                                               : std::vector<std::string>{}};
}

AXResult<Value> AtspiAccessibility::parameterizedAttributeValue(const ElementRef& element,
                                                                const std::string& name,
                                                                const Value& parameter) {
    auto resolved = resolve(element);
    if (!resolved.ok()) {
        return axFailure<Value>(resolved.error);
    }
    auto query = textQueryFor(name);
    if (!query || query->parameter == TextParameter::None) {
        return axFailure<Value>(AXError::ParameterizedAttributeUnsupported);
    }
    return readTextQuery(resolved.value, *query, parameter);
}

AXResult<int> AtspiAccessibility::elementPid(const ElementRef& element) {
    // Without a bus the system-wide element falls through to resolve, which then answers
    // APIDisabled. attributeNames and attributeValue use the same test for the same reason.
    if (connected_ && element.isSystemWide()) {
        return {AXError::Success, 0};
    }
    auto resolved = resolve(element);
    // The process id comes from the reference itself; resolving it only shows that the element is
    // still there.
    return resolved.ok() ? AXResult<int>{AXError::Success, element.pid}
                         : axFailure<int>(resolved.error);
}

AXResult<std::vector<std::string>> AtspiAccessibility::attributeNames(const ElementRef& element) {
    if (connected_ && element.isSystemWide()) {
        return {AXError::Success, systemWideAttributes};
    }
    auto resolved = resolve(element);
    if (!resolved.ok()) {
        return axFailure<std::vector<std::string>>(resolved.error);
    }
    return {AXError::Success, supportedAttributes(resolved.value)};
}

AXResult<Value> AtspiAccessibility::attributeValue(const ElementRef& element,
                                                   const std::string& name) {
    if (connected_ && element.isSystemWide()) {
        auto value = systemWideAttribute(name);
        if (std::find(systemWideAttributes.begin(), systemWideAttributes.end(), name) ==
            systemWideAttributes.end()) {
            return axFailure<Value>(AXError::AttributeUnsupported);
        }
        return value && !value->isNull() ? AXResult<Value>{AXError::Success, *value}
                                         : axFailure<Value>(AXError::NoValue);
    }
    auto found = lookUp(element);
    if (!found.ok()) {
        return axFailure<Value>(found.error);
    }
    AXError error = AXError::NoValue;
    std::optional<Value> value = readAttribute(found.value, name, error);
    // Whether the object is still there is asked after the read, not before: one round trip for
    // both, and an object gone before or while it was read is caught all the same.
    if (AXError alive = stillThere(element, found.value); alive != AXError::Success) {
        return axFailure<Value>(alive);
    }
    return value ? AXResult<Value>{AXError::Success, std::move(*value)} : axFailure<Value>(error);
}

// Mirrors the ways setAttributeValue has of changing something. Three names can be settable; other
// attributes that the element supports answer false, and unknown ones give an error.
AXResult<bool> AtspiAccessibility::isAttributeSettable(const ElementRef& element,
                                                       const std::string& name) {
    auto resolved = resolve(element);
    if (!resolved.ok()) {
        return axFailure<bool>(resolved.error);
    }
    AtspiAccessible* accessible = resolved.value;
    if (name == "AXValue") {
        return {AXError::Success, hasIface(accessible, "EditableText") ||
                                      hasIface(accessible, "Value") ||
                                      isToggle(atspi_accessible_get_role(accessible, nullptr)) ||
                                      hasState(accessible, ATSPI_STATE_EDITABLE)};
    }
    if (name == "AXFocused") {
        return {AXError::Success, hasState(accessible, ATSPI_STATE_FOCUSABLE)};
    }
    if (name == "AXSelected") {
        // Selection is done by the container, so a selectable child of a parent without that
        // interface is not settable.
        Owned<AtspiAccessible> parent{atspi_accessible_get_parent(accessible, nullptr)};
        return {AXError::Success, hasState(accessible, ATSPI_STATE_SELECTABLE) && parent &&
                                      hasIface(parent.get(), "Selection")};
    }
    const auto names = supportedAttributes(accessible);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        return axFailure<bool>(AXError::AttributeUnsupported);
    }
    return {AXError::Success, false};
}

// Picks the way to make a change by attribute and then by what the element offers. Only the two
// direct calls, text contents and number, go on to the shared ending with done and raw; the other
// ways return their own result.
AXError AtspiAccessibility::setAttributeValue(const ElementRef& element, const std::string& name,
                                              const Value& value) {
    auto resolved = resolve(element);
    if (!resolved.ok()) {
        return resolved.error;
    }
    AtspiAccessible* accessible = resolved.value;
    GError* raw = nullptr;
    gboolean done = FALSE;
    if (name == "AXFocused") {
        const bool* on = value.get<bool>();
        if (!on) {
            return AXError::IllegalArgument;
        }
        if (!hasIface(accessible, "Component") || !hasState(accessible, ATSPI_STATE_FOCUSABLE)) {
            return AXError::AttributeUnsupported;
        }
        // Focus can be taken, not given away: false leaves it where it is.
        return *on ? grabFocus(element.pid, accessible) : AXError::Success;
    } else if (name == "AXValue") {
        AtspiRole role = atspi_accessible_get_role(accessible, nullptr);
        if (isToggle(role)) {
            const std::int64_t* on = value.get<std::int64_t>();
            const bool* flag = value.get<bool>();
            if (!on && !flag) {
                return AXError::IllegalArgument;
            }
            // Any integer but 0 means on. A press flips the state, so it is sent only where the
            // state differs: a checked box set to 1 is left alone, while one set to 0 is pressed
            // once.
            const bool wanted = on ? *on != 0 : *flag;
            if (wanted == hasState(accessible, ATSPI_STATE_CHECKED)) {
                return AXError::Success;
            }
            return performAction(element, "AXPress");
        }
        // The order decides for elements with several interfaces: text contents before the number,
        // and typing by keyboard only where the element is editable but has neither.
        if (Owned<AtspiEditableText> editable{
                atspi_accessible_get_editable_text_iface(accessible)}) {
            const std::string* textValue = value.get<std::string>();
            if (!textValue) {
                return AXError::IllegalArgument;
            }
            done = atspi_editable_text_set_text_contents(editable.get(), textValue->c_str(), &raw);
        } else if (Owned<AtspiValue> number{atspi_accessible_get_value_iface(accessible)}) {
            const double* real = value.get<double>();
            const std::int64_t* integer = value.get<std::int64_t>();
            if (!real && !integer) {
                return AXError::IllegalArgument;
            }
            // Integers are taken as well as reals, so 5 and 5.0 set the same value.
            done = atspi_value_set_current_value(
                number.get(), real ? *real : static_cast<double>(*integer), &raw);
        } else if (hasState(accessible, ATSPI_STATE_EDITABLE)) {
            return typeText(element.pid, accessible, value);
        } else {
            return AXError::AttributeUnsupported;
        }
    } else if (name == "AXSelected") {
        return setSelected(accessible, value);
    } else {
        // A supported attribute that cannot be set gives IllegalArgument, and an unknown one
        // AttributeUnsupported.
        const auto names = supportedAttributes(accessible);
        return std::find(names.begin(), names.end(), name) == names.end()
                   ? AXError::AttributeUnsupported
                   : AXError::IllegalArgument;
    }
    ErrorPtr failed(raw);
    return done ? AXError::Success : unreachable(accessible);
}

// A child is selected through the Selection of its parent, by its place there.
AXError AtspiAccessibility::setSelected(AtspiAccessible* accessible, const Value& value) {
    const bool* on = value.get<bool>();
    if (!on) {
        return AXError::IllegalArgument;
    }
    Owned<AtspiAccessible> parent{atspi_accessible_get_parent(accessible, nullptr)};
    Owned<AtspiSelection> selection{parent ? atspi_accessible_get_selection_iface(parent.get())
                                           : nullptr};
    if (!selection || !hasState(accessible, ATSPI_STATE_SELECTABLE)) {
        return AXError::AttributeUnsupported;
    }
    const gint index = atspi_accessible_get_index_in_parent(accessible, nullptr);
    // Without a place in its parent the child cannot be addressed, so the ping decides what to
    // report.
    if (index < 0) {
        return unreachable(accessible);
    }
    GError* raw = nullptr;
    gboolean done = *on ? atspi_selection_select_child(selection.get(), index, &raw)
                        : atspi_selection_deselect_child(selection.get(), index, &raw);
    ErrorPtr failed(raw);
    // An error means that the call itself failed, and the ping finds out why. A plain false is the
    // container's own refusal and gives CannotComplete.
    if (failed) {
        return unreachable(accessible);
    }
    return done ? AXError::Success : AXError::CannotComplete;
}

// The window first where it can be, as focus within a window follows the window's. A browser
// moves its focus after answering: done once the element says it has it, so that keys posted
// next reach it.
AXError AtspiAccessibility::grabFocus(int pid, AtspiAccessible* accessible) {
    // The result is not looked at: where the window cannot be raised, the element is still asked
    // to take the focus.
    keyboard_.focus(pid);
    Owned<AtspiComponent> component{atspi_accessible_get_component_iface(accessible)};
    GError* raw = nullptr;
    gboolean done = component && atspi_component_grab_focus(component.get(), &raw);
    ErrorPtr failed(raw);
    if (!done) {
        return unreachable(accessible);
    }
    // The clock counts microseconds, so 6000 ms become 6,000,000. The state is then polled every
    // 10 ms, which keeps the calling thread here until the focus arrives or the time is up.
    const gint64 giveUp = g_get_monotonic_time() + gint64{timeoutMs_} * 1000;
    for (;;) {
        // Without this libatspi may answer from its cache, and the loop could wait on an old state
        // until it gives up.
        atspi_accessible_clear_cache(accessible);
        if (hasState(accessible, ATSPI_STATE_FOCUSED)) {
            return AXError::Success;
        }
        if (g_get_monotonic_time() > giveUp) {
            return AXError::CannotComplete;
        }
        g_usleep(10 * 1000);
    }
}

// For fields without editable text (a browser's): focus, then type over everything, so the page
// sees the input events a user makes.
AXError AtspiAccessibility::typeText(int pid, AtspiAccessible* accessible, const Value& value) {
    // Checked before the focus is taken, so a value of the wrong type changes nothing on the
    // screen.
    const std::string* textValue = value.get<std::string>();
    if (!textValue) {
        return AXError::IllegalArgument;
    }
    if (AXError error = grabFocus(pid, accessible); error != AXError::Success) {
        return error;
    }
    return keyboard_.replaceFocusedText(pid, *textValue);
}

// Lists the element's own actions first, then stepping for elements with a value, then the ones
// done by a key. performAction looks for them by the same tests, so a name offered here finds its
// way there.
AXResult<std::vector<std::string>> AtspiAccessibility::actionNames(const ElementRef& element) {
    auto resolved = resolve(element);
    if (!resolved.ok()) {
        return axFailure<std::vector<std::string>>(resolved.error);
    }
    std::vector<std::string> names;
    auto add = [&names](std::string_view name) {
        // Several AT-SPI actions may stand for one name, and a key action may repeat one that the
        // element has itself; each name is listed once.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.emplace_back(name);
        }
    };
    if (Owned<AtspiAction> action{atspi_accessible_get_action_iface(resolved.value)}) {
        const bool textField = isTextField(resolved.value);
        const gint count = atspi_action_get_n_actions(action.get(), nullptr);
        for (gint i = 0; i < count; ++i) {
            // Actions with no counterpart on the platform are left out.
            if (auto ax = axActionFor(text(atspi_action_get_action_name(action.get(), i, nullptr)),
                                      textField)) {
                add(*ax);
            }
        }
    }
    if (hasIface(resolved.value, "Value")) {
        add("AXIncrement");
        add("AXDecrement");
    }
    for (std::string_view byKey : {"AXShowMenu", "AXCancel"}) {
        if (takesKeyAction(resolved.value, byKey)) {
            add(byKey);
        }
    }
    return {AXError::Success, names};
}

AXResult<std::string> AtspiAccessibility::actionDescription(const ElementRef& element,
                                                            const std::string& action) {
    auto resolved = resolve(element);
    if (!resolved.ok()) {
        return axFailure<std::string>(resolved.error);
    }
    auto index = actionIndex(resolved.value, action);
    // takesKeyAction accepts only AXShowMenu and AXCancel, so keyForAction is read here only for
    // those two. The element's own action, where it has one, is described instead.
    if (!index && takesKeyAction(resolved.value, action)) {
        return {AXError::Success, "the " + std::string(keyForAction(action)->keyName) + " key"};
    }
    if (!index) {
        return axFailure<std::string>(AXError::ActionUnsupported);
    }
    Owned<AtspiAction> iface{atspi_accessible_get_action_iface(resolved.value)};
    std::string described = text(atspi_action_get_action_description(iface.get(), *index, nullptr));
    // An action without a description is described by its AT-SPI name.
    return {AXError::Success, described.empty()
                                  ? text(atspi_action_get_action_name(iface.get(), *index, nullptr))
                                  : described};
}

// Only for actions that takesKeyAction has accepted, as the key is used without a test. A failure
// with no reason given is looked into by a ping, as for other calls.
AXError AtspiAccessibility::performByKey(AtspiAccessible* accessible, const std::string& action) {
    AXError pressed = pressKeyIn(accessible, keyForAction(action)->keysym, timeoutMs_);
    return pressed == AXError::Failure ? unreachable(accessible) : pressed;
}

AXError AtspiAccessibility::performAction(const ElementRef& element, const std::string& action) {
    auto resolved = resolve(element);
    if (!resolved.ok()) {
        return resolved.error;
    }
    AtspiAccessible* accessible = resolved.value;
    GError* raw = nullptr;
    gboolean done = FALSE;
    if (action == "AXIncrement" || action == "AXDecrement") {
        Owned<AtspiValue> value{atspi_accessible_get_value_iface(accessible)};
        if (!value) {
            return AXError::ActionUnsupported;
        }
        double step = atspi_value_get_minimum_increment(value.get(), nullptr);
        // A minimum increment of 0 means that the element names none, and 1 is used. From 40 an
        // increment of 5 leads to 45 or 35, and an increment of 0 to 41 or 39. The element's
        // limits are not consulted here.
        step = step > 0 ? step : 1;
        double current = atspi_value_get_current_value(value.get(), nullptr);
        done = atspi_value_set_current_value(
            value.get(), action == "AXIncrement" ? current + step : current - step, &raw);
    } else {
        // An action of the element's own goes before the key, as it needs no key press.
        auto index = actionIndex(accessible, action);
        if (!index) {
            return takesKeyAction(accessible, action) ? performByKey(accessible, action)
                                                      : AXError::ActionUnsupported;
        }
        Owned<AtspiAction> iface{atspi_accessible_get_action_iface(accessible)};
        done = atspi_action_do_action(iface.get(), *index, &raw);
    }
    ErrorPtr failed(raw);
    return done ? AXError::Success : unreachable(accessible);
}

namespace {

// The deepest accessible under a root pixel, starting from one that contains it.
AtspiAccessible* deepestAt(AtspiAccessible* start, int x, int y) {
    // Works on a reference of its own and hands it to the caller with the result. Each round asks
    // the current object for what lies at the point, so the path down is the toolkit's choice.
    AtspiAccessible* current = static_cast<AtspiAccessible*>(g_object_ref(start));
    while (true) {
        Owned<AtspiComponent> component(atspi_accessible_get_component_iface(current));
        AtspiAccessible* inner =
            component ? atspi_component_get_accessible_at_point(component.get(), x, y,
                                                                ATSPI_COORD_TYPE_SCREEN, nullptr)
                      : nullptr;
        // No answer, or the object itself, means nothing deeper. The answer carries a separate
        // reference even when it is the same object, so that one is released.
        if (!inner || inner == current) {
            if (inner) {
                g_object_unref(inner);
            }
            return current;
        }
        g_object_unref(current);
        current = inner;
    }
}

bool contains(AtspiAccessible* accessible, int x, int y) {
    // An element that is not showing may still have extents, so a window out of sight must not
    // catch the point.
    Owned<AtspiComponent> component(atspi_accessible_get_component_iface(accessible));
    return component && hasState(accessible, ATSPI_STATE_SHOWING) &&
           atspi_component_contains(component.get(), x, y, ATSPI_COORD_TYPE_SCREEN, nullptr);
}

} // namespace

// Looks among the children of the given element, or of all applications for the system-wide one,
// for a window that contains the point, and goes down from the first found. NoValue means that no
// such child contains it.
AXResult<ElementRef> AtspiAccessibility::elementAtPosition(const ElementRef& root, Point position) {
    std::vector<Owned<AtspiAccessible>> searched;
    if (root.isSystemWide() && connected_) {
        searched = applications();
    } else {
        auto resolved = resolve(root);
        if (!resolved.ok()) {
            return axFailure<ElementRef>(resolved.error);
        }
        // The list releases its entries, but resolve only lends the object, so a reference is
        // added.
        searched.emplace_back(static_cast<AtspiAccessible*>(g_object_ref(resolved.value)));
    }
    Point pixel = layout_().toRootPixel(position);
    // Fractions are cut off to get the pixel: 10.9 becomes 10.
    const int x = static_cast<int>(pixel.x), y = static_cast<int>(pixel.y);
    for (auto& application : searched) {
        const gint count = atspi_accessible_get_child_count(application.get(), nullptr);
        for (gint i = 0; i < count; ++i) {
            Owned<AtspiAccessible> window(
                atspi_accessible_get_child_at_index(application.get(), i, nullptr));
            if (window && contains(window.get(), x, y)) {
                return {AXError::Success,
                        elementOrNothing(deepestAt(window.get(), x, y)).as<ElementRef>()};
            }
        }
    }
    return axFailure<ElementRef>(AXError::NoValue);
}

AXError AtspiAccessibility::setMessagingTimeout(float seconds) {
    if (!connected_) {
        return AXError::APIDisabled;
    }
    if (seconds < 0) {
        return AXError::IllegalArgument;
    }
    // AT-SPI has one time-out for all calls, not one per element.
    timeoutMs_ = seconds == 0 ? defaultTimeoutMs : static_cast<int>(seconds * 1000);
    // A time of 0 brings back the default, and 1.5 seconds give 1500 ms. The number is kept in
    // timeoutMs_ as well, because the ping and the wait for focus use it themselves.
    atspi_set_timeout(timeoutMs_, startupTimeMs);
    return AXError::Success;
}

// Nothing is asked of the process here; addNotification finds out whether the element exists.
// Registrations hold the observer only weakly, so the caller has to keep the pointer for as long
// as notifications are wanted.
AXResult<std::shared_ptr<Observer>>
AtspiAccessibility::createObserver(int pid, Observer::Callback callback) {
    if (!connected_) {
        return axFailure<std::shared_ptr<Observer>>(AXError::APIDisabled);
    }
    if (pid <= 0 || !callback) {
        return axFailure<std::shared_ptr<Observer>>(AXError::IllegalArgument);
    }
    return {AXError::Success, std::make_shared<Observer>(pid, std::move(callback))};
}

// All checks come before the first change, so a refused registration starts no listener. The same
// observer, element and notification can be registered only once, whatever refcon is given.
AXError AtspiAccessibility::addNotification(const std::shared_ptr<Observer>& observer,
                                            const ElementRef& element,
                                            const std::string& notification, std::int64_t refcon) {
    if (!observer) {
        return AXError::InvalidUIElementObserver;
    }
    if (element.pid != observer->pid()) {
        return AXError::IllegalArgument;
    }
    if (auto resolved = resolve(element); !resolved.ok()) {
        return resolved.error;
    }
    const auto events = atspiEventsFor(notification);
    if (events.empty()) {
        return AXError::NotificationUnsupported;
    }
    // Observers that are gone leave their registrations behind; they are cleared out here, before
    // the search for a duplicate.
    std::erase_if(registrations_, [](const Registration& r) { return r.observer.expired(); });
    for (const Registration& r : registrations_) {
        if (r.observer.lock() == observer && r.element == element &&
            r.notification == notification) {
            return AXError::NotificationAlreadyRegistered;
        }
    }
    for (std::string_view type : events) {
        // Some notifications have sources other than AT-SPI, and their names must not be given to
        // the bus.
        if (isAtspiEvent(type)) {
            listen(std::string(type));
        }
    }
    registrations_.push_back({observer, element, notification, refcon});
    return AXError::Success;
}

AXError AtspiAccessibility::removeNotification(const std::shared_ptr<Observer>& observer,
                                               const ElementRef& element,
                                               const std::string& notification) {
    if (!observer) {
        return AXError::InvalidUIElementObserver;
    }
    auto found = std::find_if(registrations_.begin(), registrations_.end(), [&](const auto& r) {
        return r.observer.lock() == observer && r.element == element &&
               r.notification == notification;
    });
    if (found == registrations_.end()) {
        return AXError::NotificationNotRegistered;
    }
    // The listener for the event type stays on, as other registrations may need it; observed then
    // stops events that nobody waits for.
    registrations_.erase(found);
    return AXError::Success;
}

// One listener serves a type for the life of this object, however many registrations want it. It
// carries a bare pointer to this object, which is why the destructor deregisters it.
void AtspiAccessibility::listen(const std::string& eventType) {
    if (listeners_.contains(eventType)) {
        return;
    }
    AtspiEventListener* listener = atspi_event_listener_new(
        [](AtspiEvent* event, void* self) {
            static_cast<AtspiAccessibility*>(self)->onEvent(event);
            // The event is the callback's to free, so onEvent must not keep anything that points
            // into it.
            g_boxed_free(ATSPI_TYPE_EVENT, event);
        },
        this, nullptr);
    atspi_event_listener_register(listener, eventType.c_str(), nullptr);
    listeners_[eventType] = listener;
}

// Runs inside the GLib dispatch of the main run loop, which watches the bus in the default mode
// only: notifications arrive there and nowhere else.
void AtspiAccessibility::onEvent(const AtspiEvent* event) {
    if (!event->source || !event->type) {
        return;
    }
    // Prefixes are compared further down, as the type can carry more detail after the part that
    // matters.
    std::string_view type = event->type;
    // Focus and defunct-ness are announced when they end as well; only their start is news.
    if ((type.starts_with("object:state-changed:focused") ||
         type.starts_with("object:state-changed:defunct")) &&
        event->detail1 == 0) {
        return;
    }
    auto notification = axNotificationFor(type);
    if (!notification) {
        return;
    }
    // A change of children is news about the child.
    AtspiAccessible* subject = event->source;
    if (type.starts_with("object:children-changed") &&
        G_VALUE_HOLDS(&event->any_data, ATSPI_TYPE_ACCESSIBLE)) {
        subject = static_cast<AtspiAccessible*>(g_value_get_object(&event->any_data));
    }
    // The source is asked and not the subject: a child that has just been removed may no longer
    // answer, while its parent, in the same application, can.
    const int pid = static_cast<int>(atspi_accessible_get_process_id(event->source, nullptr));
    // The event may hold an accessible value that is null.
    if (subject) {
        announce(pid, subject, *notification);
    }
}

// The cheap question before any work: it looks only at the registrations and asks nothing of the
// bus. Observers that no longer exist do not count.
bool AtspiAccessibility::observed(int pid, std::string_view notification) const {
    return std::any_of(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
        auto observer = r.observer.lock();
        return observer && observer->pid() == pid && r.notification == notification;
    });
}

void AtspiAccessibility::announce(int pid, AtspiAccessible* subject,
                                  std::string_view notification) {
    // Has to come before refFor, which asks the bus, gives the object a number and keeps a
    // reference; events that nobody wants would otherwise fill nodes_.
    if (!observed(pid, notification)) {
        return;
    }
    const ElementRef element = refFor(subject);
    // The end of one element can reach us as more than one event. The insertion succeeds only the
    // first time for a node, so it is announced once.
    if (notification == "AXUIElementDestroyed" && !announcedGone_.insert(element.node).second) {
        return;
    }
    // Gathered before anything is delivered: a callback may add or remove registrations, which
    // would upset a loop over them. The shared pointers also keep the observers alive until their
    // turn.
    std::vector<std::pair<std::shared_ptr<Observer>, std::int64_t>> due;
    for (const Registration& r : registrations_) {
        auto observer = r.observer.lock();
        // A registration on the application hears of any element in the process, one on another
        // element only of that element.
        if (observer && observer->pid() == pid && r.notification == notification &&
            (r.element.isApplication() || r.element == element)) {
            due.emplace_back(std::move(observer), r.refcon);
        }
    }
    // A registration is one callback, also when a change arrives as several AT-SPI events.
    for (auto& [observer, refcon] : due) {
        observer->deliver(element, std::string(notification), refcon);
    }
}

namespace {

// How far a window's extents lie from a rectangle of root pixels.
double distance(AtspiAccessible* window, const Rect& rootPixels) {
    Owned<AtspiComponent> component{atspi_accessible_get_component_iface(window)};
    AtspiRect* extents =
        component ? atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, nullptr)
                  : nullptr;
    if (!extents) {
        return -1;
    }
    // The sum of the differences in place and size. Extents of 100,124 800x576 against 100,100
    // 800x600 are 0 + 24 + 0 + 24 = 48 apart, as a title bar might cause; an exact match gives 0.
    // As a sum is not negative, -1 is free to mean no extents.
    double apart = std::abs(extents->x - rootPixels.origin.x) +
                   std::abs(extents->y - rootPixels.origin.y) +
                   std::abs(extents->width - rootPixels.size.width) +
                   std::abs(extents->height - rootPixels.size.height);
    g_boxed_free(ATSPI_TYPE_RECT, extents);
    return apart;
}

} // namespace

// The X window is matched to the application's accessible window that lies nearest to it.
void AtspiAccessibility::windowChanged(int pid, const Rect& rootPixels, bool moved, bool resized) {
    // The registrations are asked first, so a window being dragged costs no bus calls when no one
    // observes it.
    const bool wantMoved = moved && observed(pid, "AXWindowMoved");
    const bool wantResized = resized && observed(pid, "AXWindowResized");
    AtspiAccessible* application = wantMoved || wantResized ? applicationOf(pid) : nullptr;
    if (!application) {
        return;
    }
    Owned<AtspiAccessible> nearest;
    double best = -1;
    const gint count = atspi_accessible_get_child_count(application, nullptr);
    for (gint i = 0; i < count; ++i) {
        Owned<AtspiAccessible> window(atspi_accessible_get_child_at_index(application, i, nullptr));
        double apart = window ? distance(window.get(), rootPixels) : -1;
        // A best below 0 means none found yet, so the first window with extents is taken. With
        // distances 900, 48 and 48 the second window wins, as a tie does not replace it.
        if (apart >= 0 && (best < 0 || apart < best)) {
            best = apart;
            // Moving the reference keeps the nearest window past this round; the one it replaces
            // is released.
            nearest = std::move(window);
        }
    }
    // A change of both place and size gives two notifications, the move first. Without a window
    // that has extents there are none.
    if (nearest && wantMoved) {
        announce(pid, nearest.get(), "AXWindowMoved");
    }
    if (nearest && wantResized) {
        announce(pid, nearest.get(), "AXWindowResized");
    }
}

} // namespace platform::desktop
