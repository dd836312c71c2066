#pragma once

#include "platform/ui/Environment.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::ui::web {

// What a page asks of its window: a user action on one element, or a new width class.
enum class EventAction { Tap, SetText, SetOn, SwipeDelete, Dismiss, Back, SizeClass };

struct EventRequest {
    uint64_t revision = 0; // the tree revision the page showed when the user acted
    EventAction action = EventAction::Tap;
    std::string elementKey;
    std::string text;                             // SetText
    bool on = false;                              // SetOn
    ui::SizeClass sizeClass = SizeClass::Regular; // SizeClass
};

struct EventLimits {
    size_t maxTextBytes = 10000;
    size_t maxKeyBytes = 2048;
};

// A request body that is not a well-formed event; the message says what is wrong.
class MalformedEvent : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an event body such as {"revision":3,"action":"setText","key":"...","text":"ab"}. Strict:
// unknown members, wrong types, missing members and oversized texts are refused.
EventRequest parseEventRequest(std::string_view body, const EventLimits& limits);

// Reads the body of a request for a new window, {"width": 390}, into the size class the window
// starts with: compact below 700 CSS pixels.
ui::SizeClass parseNewWindowRequest(std::string_view body);

ui::SizeClass sizeClassForWidth(double cssPixels);

} // namespace platform::ui::web
