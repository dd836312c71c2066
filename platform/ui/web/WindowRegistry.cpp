/*
 * Keeps the open windows in a map by random id and hands one out only to a caller with the
 * matching token. Sessions enter through open() and leave through close() or releaseIdle(), which
 * destroy the window on the calling thread.
 */
#include "platform/ui/web/WindowRegistry.h"

#include <random>

namespace platform::ui::web {

namespace {

bool equalInConstantTime(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Collects the differing bits of every pair, so the time does not show where the first
    // mismatch lies: 'a' against 'b' leaves 0x03, and later equal pairs cannot clear it.
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace

WindowFactory windowsOf(WindowGroup scene) {
    return [scene = std::move(scene)](SizeClass sizeClass) {
        WindowOptions options;
        options.horizontalSizeClass = sizeClass;
        options.localize = scene.localizer();
        return std::make_unique<Window>(scene.makeContent(), options);
    };
}

std::string randomHex128() {
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device source; // the kernel's random source
    std::string out;
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = source();
        for (int nibble = 0; nibble < 8; ++nibble) {
            // Lowest nibble first, so the word 0xab comes out as "ba000000". Four words of eight
            // digits make the 32.
            out += digits[(bits >> (nibble * 4)) & 0xf];
        }
    }
    return out;
}

WindowRegistry::WindowRegistry(WindowFactory factory, size_t maxWindows,
                               std::chrono::seconds idleTimeout)
    : factory_(std::move(factory)), maxWindows_(maxWindows), idleTimeout_(idleTimeout) {}

WindowSession* WindowRegistry::open(SizeClass sizeClass) {
    if (sessions_.size() >= maxWindows_) {
        releaseIdle();
    }
    if (sessions_.size() >= maxWindows_) {
        return nullptr;
    }
    WindowSession session;
    session.id = randomHex128();
    session.token = randomHex128();
    session.window = factory_(sizeClass);
    session.lastUsed = std::chrono::steady_clock::now();
    // The key is copied before the session is moved, as a pair builds its first member first. Map
    // entries stay put, so the returned pointer holds until this session is erased.
    auto [entry, inserted] = sessions_.emplace(session.id, std::move(session));
    return &entry->second;
}

WindowRegistry::Access WindowRegistry::access(std::string_view id, std::string_view token,
                                              WindowSession*& session) {
    auto found = sessions_.find(id);
    if (found == sessions_.end()) {
        return Access::UnknownWindow;
    }
    if (!equalInConstantTime(found->second.token, token)) {
        return Access::WrongToken;
    }
    // Only a correct token gets here, so failed attempts neither extend a window's life nor set
    // session.
    found->second.lastUsed = std::chrono::steady_clock::now();
    session = &found->second;
    return Access::Granted;
}

bool WindowRegistry::close(std::string_view id) {
    auto found = sessions_.find(id);
    if (found == sessions_.end()) {
        return false;
    }
    sessions_.erase(found);
    return true;
}

size_t WindowRegistry::releaseIdle() {
    auto now = std::chrono::steady_clock::now();
    return std::erase_if(
        sessions_, [&](const auto& entry) { return now - entry.second.lastUsed >= idleTimeout_; });
}

} // namespace platform::ui::web
