// The web host's request bodies come from any page that reaches the port: reading them must end
// in an event or a MalformedEvent, never in a crash, a hang or another exception.
#include "platform/ui/web/EventRequest.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace web = platform::ui::web;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    const web::EventLimits limits{.maxTextBytes = 64, .maxKeyBytes = 64};
    try {
        web::EventRequest event = web::parseEventRequest(body, limits);
        bool needsKey = event.action != web::EventAction::SizeClass;
        if (event.text.size() > limits.maxTextBytes ||
            event.elementKey.size() > limits.maxKeyBytes ||
            (needsKey && event.elementKey.empty())) {
            std::abort(); // a limit was not enforced
        }
    } catch (const web::MalformedEvent&) {
    }
    try {
        web::parseNewWindowRequest(body);
    } catch (const web::MalformedEvent&) {
    }
    return 0;
}
