#pragma once

#include "platform/cf/CallBacks.h"
#include "platform/cf/Object.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace platform::cf {

// An immutable map of objects, keyed by equality (equal()). Entries keep the order in which they
// were given; of two equal keys the first one stays. A key or value may be null.
class Dictionary final : public Object {
public:
    static TypeID getTypeID();
    // keys and values must have the same length.
    static Dictionary* create(std::span<Object* const> keys, std::span<Object* const> values,
                              const CallBacks& keyCallBacks, const CallBacks& valueCallBacks);

    Index count() const { return static_cast<Index>(keys_.size()); }
    std::span<Object* const> keys() const { return keys_; }
    std::span<Object* const> values() const { return values_; }
    // The value of the key, or null when there is no such key.
    Object* valueForKey(const Object* key) const;

    TypeID typeID() const override { return getTypeID(); }
    std::string description() const override;

private:
    struct KeyHash {
        std::size_t operator()(const Object* key) const { return key ? key->hash() : 0; }
    };
    struct KeyEqual {
        bool operator()(const Object* a, const Object* b) const { return equal(a, b); }
    };

    Dictionary(const CallBacks& keyCallBacks, const CallBacks& valueCallBacks)
        : keyCallBacks_(keyCallBacks), valueCallBacks_(valueCallBacks) {}
    ~Dictionary() override;
    void add(Object* key, Object* value);

    CallBacks keyCallBacks_;
    CallBacks valueCallBacks_;
    std::vector<Object*> keys_;
    std::vector<Object*> values_;
    std::unordered_map<const Object*, std::size_t, KeyHash, KeyEqual> index_;
};

} // namespace platform::cf
