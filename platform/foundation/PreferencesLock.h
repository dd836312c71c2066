#pragma once

#include <filesystem>

namespace platform::foundation {

// The advisory lock a JVM takes on the user tree of its preferences before it writes, so that
// neither side reads a half-written file of the other. Held from construction, when held() says
// so, until destruction.
class PreferencesLock {
public:
    explicit PreferencesLock(const std::filesystem::path& storeRoot);
    ~PreferencesLock();
    PreferencesLock(const PreferencesLock&) = delete;
    PreferencesLock& operator=(const PreferencesLock&) = delete;

    bool held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

} // namespace platform::foundation
