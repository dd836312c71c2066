#pragma once

#include <cstddef>
#include <functional>

namespace platform::desktop {

// Names one accessibility element: the system-wide element, an application's element (node 0 of
// its tree) or an element inside an application. A reference stays comparable after its element
// is gone; operations on it then report an invalid element.
struct ElementRef {
    bool systemWideElement = false;
    int pid = 0;
    int node = 0;

    static ElementRef systemWide() { return ElementRef{true, 0, 0}; }
    static ElementRef application(int pid) { return ElementRef{false, pid, 0}; }
    static ElementRef inApplication(int pid, int node) { return ElementRef{false, pid, node}; }

    bool isSystemWide() const { return systemWideElement; }
    bool isApplication() const { return !systemWideElement && node == 0; }
    bool operator==(const ElementRef&) const = default;
};

struct ElementRefHash {
    std::size_t operator()(const ElementRef& e) const {
        auto key = (static_cast<unsigned long long>(static_cast<unsigned>(e.pid)) << 32) |
                   static_cast<unsigned>(e.node);
        return std::hash<unsigned long long>{}(key) ^ (e.systemWideElement ? 1 : 0);
    }
};

} // namespace platform::desktop
