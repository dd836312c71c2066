/*
 * Declares the fixed list that keeps its own copy of the callbacks beside the pointers they
 * govern. The destructor is private, so an array ends through release() and not through delete or
 * on the stack.
 */
#pragma once

#include "platform/cf/CallBacks.h"
#include "platform/cf/Object.h"

#include <span>
#include <vector>

namespace platform::cf {

// An immutable ordered list of objects; an element may be null.
class Array final : public Object {
public:
    static TypeID getTypeID();
    static Array* create(std::span<Object* const> values, const CallBacks& callBacks);

    Index count() const { return static_cast<Index>(values_.size()); }
    // An index outside 0 to count() - 1 throws std::out_of_range; a negative one turns into a huge
    // unsigned value and throws too.
    Object* valueAt(Index index) const { return values_.at(static_cast<std::size_t>(index)); }
    std::span<Object* const> values() const { return values_; }

    TypeID typeID() const override { return getTypeID(); }
    bool equals(const Object& other) const override;
    std::string description() const override;

private:
    Array(std::span<Object* const> values, const CallBacks& callBacks);
    ~Array() override;

    CallBacks callBacks_;
    std::vector<Object*> values_;
};

} // namespace platform::cf
