#pragma once

#include "platform/desktop/ValueDictionaryStore.h"
#include "platform/foundation/UserDefaults.h"

#include <memory>

namespace platform::desktop {

// Every backend answers with the platform's one UserDefaults; only its store differs.
using UserDefaults = foundation::UserDefaults;

inline UserDefaults userDefaultsOf(ValueDictionary values) {
    return UserDefaults(std::make_shared<ValueDictionaryStore>(std::move(values)));
}

} // namespace platform::desktop
