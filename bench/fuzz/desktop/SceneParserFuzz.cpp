// Scene files are outside input: whatever the bytes, parsing ends in a scene or a SceneError.
#include "platform/desktop/virtual/SceneParser.h"
#include "platform/desktop/virtual/VirtualDesktop.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::desktop;
    try {
        Scene scene = parseScene(std::string(reinterpret_cast<const char*>(data), size));
        std::size_t pixels = 0;
        for (const SceneDisplay& display : scene.displays) {
            pixels += display.display.pixelsWide * display.display.pixelsHigh;
        }
        // Painting is linear in the pixels; big displays only slow the fuzzer down.
        if (pixels <= 1 << 20) {
            VirtualDesktop desktop(std::move(scene));
            for (const RunningApplication& app : desktop.runningApplications()) {
                desktop.attributeNames(ElementRef::application(app.pid));
            }
        }
    } catch (const SceneError&) {
    }
    return 0;
}
