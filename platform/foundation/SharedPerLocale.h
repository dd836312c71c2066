#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform::foundation {

// The one Data made from a locale identifier (Data(identifier)) for the whole program, made on
// first use. Loading locale data costs far more than using it, and nothing changes it afterwards.
// Never destroyed, so that a thread still using it while the program ends finds it.
template <class Data>
std::shared_ptr<const Data> sharedPerLocale(const std::string& localeIdentifier) {
    static auto* const byLocale = new std::map<std::string, std::shared_ptr<const Data>>;
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    auto& data = (*byLocale)[localeIdentifier];
    if (!data) {
        data = std::make_shared<const Data>(localeIdentifier);
    }
    return data;
}

} // namespace platform::foundation
