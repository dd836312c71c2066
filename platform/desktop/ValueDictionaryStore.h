#pragma once

#include "platform/desktop/Value.h"
#include "platform/foundation/UserDefaultsStore.h"

namespace platform::desktop {

// User defaults held in a dictionary of values: a scene's, or the entries a backend gathered.
class ValueDictionaryStore : public foundation::UserDefaultsStore {
public:
    explicit ValueDictionaryStore(ValueDictionary values) : values_(std::move(values)) {}

    std::optional<foundation::DefaultsValue> value(std::string_view key) const override;

private:
    ValueDictionary values_;
};

} // namespace platform::desktop
