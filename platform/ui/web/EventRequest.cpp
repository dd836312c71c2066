/*
 * Turns request bodies from the page into checked values, or throws MalformedEvent with a message
 * saying what is wrong. A body first passes a nesting scan, then the JSON parser, then a check
 * that it is an object. For events, unknown members are refused next, and the action then decides
 * which further members are required. Requests for a new window share the first steps but yield
 * just a size class.
 */
#include "platform/ui/web/EventRequest.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

namespace platform::ui::web {

namespace {

using nlohmann::json;

constexpr int maxNesting = 4;
constexpr double compactWidthLimit = 700;

// Events are flat objects; anything nested deeper is refused before the parser builds it.
bool nestsTooDeep(std::string_view body) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so in "a\"{" the inner quote does not end the
                // string and the brace is not counted as nesting.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Four open levels pass and the fifth is refused: [[[[ goes on to the parser, [[[[[
            // does not.
            if (++depth > maxNesting) {
                return true;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

json parseObject(std::string_view body) {
    if (nestsTooDeep(body)) {
        throw MalformedEvent("the body nests too deeply");
    }
    // The final false turns off parser exceptions; a syntax error yields a discarded value
    // instead, which is tested next.
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded()) {
        throw MalformedEvent("the body is not valid JSON");
    }
    if (!value.is_object()) {
        throw MalformedEvent("the body must be a JSON object");
    }
    return value;
}

EventAction actionNamed(const std::string& name) {
    static const std::array<std::pair<std::string_view, EventAction>, 7> actions{{
        {"tap", EventAction::Tap},
        {"setText", EventAction::SetText},
        {"setOn", EventAction::SetOn},
        {"swipeDelete", EventAction::SwipeDelete},
        {"dismiss", EventAction::Dismiss},
        {"back", EventAction::Back},
        {"sizeClass", EventAction::SizeClass},
    }};
    for (const auto& [actionName, action] : actions) {
        if (actionName == name) {
            return action;
        }
    }
    // The name comes from the request, so at most 40 bytes of it are repeated in the message.
    throw MalformedEvent("unknown action \"" + name.substr(0, 40) + "\"");
}

// The returned reference points into `object`, which must outlive it.
const json& member(const json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end()) {
        throw MalformedEvent(std::string("missing \"") + name + "\"");
    }
    return *found;
}

std::string stringMember(const json& object, const char* name, size_t maxBytes) {
    const json& value = member(object, name);
    if (!value.is_string()) {
        throw MalformedEvent(std::string("\"") + name + "\" must be a string");
    }
    // Taken by reference so that an oversized text is measured before it is copied. The limit
    // counts bytes, so "é" in UTF-8 uses two.
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > maxBytes) {
        throw MalformedEvent(std::string("\"") + name + "\" is longer than " +
                             std::to_string(maxBytes) + " bytes");
    }
    return text;
}

// Checks names regardless of the action: a tap that also carries "on" passes, and the value is
// simply not read.
void refuseUnknownMembers(const json& object) {
    static constexpr std::array<std::string_view, 6> known{"revision", "action", "key",
                                                           "text",     "on",     "sizeClass"};
    for (const auto& [name, value] : object.items()) {
        bool isKnown = false;
        for (auto knownName : known) {
            isKnown = isKnown || knownName == name;
        }
        if (!isKnown) {
            throw MalformedEvent("unknown member \"" + name.substr(0, 40) + "\"");
        }
    }
}

} // namespace

EventRequest parseEventRequest(std::string_view body, const EventLimits& limits) {
    json object = parseObject(body);
    refuseUnknownMembers(object);

    EventRequest event;
    const json& revision = member(object, "revision");
    // The parser marks just non-negative integers as unsigned, so 3 passes while -1, 3.0 and "3"
    // are refused.
    if (!revision.is_number_unsigned()) {
        throw MalformedEvent("\"revision\" must be a whole number");
    }
    event.revision = revision.get<uint64_t>();
    event.action = actionNamed(stringMember(object, "action", 32));

    switch (event.action) {
    case EventAction::SizeClass: {
        std::string sizeClass = stringMember(object, "sizeClass", 16);
        if (sizeClass != "compact" && sizeClass != "regular") {
            throw MalformedEvent("\"sizeClass\" must be \"compact\" or \"regular\"");
        }
        event.sizeClass = sizeClass == "compact" ? SizeClass::Compact : SizeClass::Regular;
        // Returns before the key is read, because a size class concerns the window and not one
        // element.
        return event;
    }
    case EventAction::SetText:
        event.text = stringMember(object, "text", limits.maxTextBytes);
        break;
    case EventAction::SetOn: {
        const json& on = member(object, "on");
        if (!on.is_boolean()) {
            throw MalformedEvent("\"on\" must be true or false");
        }
        event.on = on.get<bool>();
        break;
    }
    // Tap, SwipeDelete, Dismiss and Back carry no value of their own, but like SetText and SetOn
    // they still need the key read below.
    default:
        break;
    }
    event.elementKey = stringMember(object, "key", limits.maxKeyBytes);
    if (event.elementKey.empty()) {
        throw MalformedEvent("\"key\" must not be empty");
    }
    return event;
}

ui::SizeClass parseNewWindowRequest(std::string_view body) {
    json object = parseObject(body);
    const json& width = member(object, "width");
    // The type test must come first, since get<double>() throws on a string. Zero is accepted and
    // negative widths are refused. Other members of the object are ignored here, unlike in an
    // event.
    if (!width.is_number() || !(width.get<double>() >= 0)) {
        throw MalformedEvent("\"width\" must be a number of CSS pixels");
    }
    return sizeClassForWidth(width.get<double>());
}

ui::SizeClass sizeClassForWidth(double cssPixels) {
    // The limit itself is regular: 699.5 gives Compact, 700 gives Regular.
    return cssPixels < compactWidthLimit ? SizeClass::Compact : SizeClass::Regular;
}

} // namespace platform::ui::web
