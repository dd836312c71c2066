/*
 * An array owns its elements through the callbacks it was created with. The constructor passes
 * each object through take() and the destructor passes the stored pointers through drop(), so the
 * same CallBacks copy must serve both ends. Comparison and description then work on the stored
 * pointers, null ones included.
 */
#include "platform/cf/Array.h"

#include <algorithm>

namespace platform::cf {

TypeID Array::getTypeID() {
    static const TypeID type = registerType("CFArray");
    return type;
}

Array* Array::create(std::span<Object* const> values, const CallBacks& callBacks) {
    return new Array(values, callBacks);
}

Array::Array(std::span<Object* const> values, const CallBacks& callBacks) : callBacks_(callBacks) {
    values_.reserve(values.size());
    for (Object* value : values) {
        values_.push_back(callBacks_.take(value));
    }
}

Array::~Array() {
    for (Object* value : values_) {
        callBacks_.drop(value);
    }
}

bool Array::equals(const Object& other) const {
    const auto& array = static_cast<const Array&>(other);
    // The four-iterator form of std::equal also compares the lengths, so a shorter array is never
    // equal to a longer one it begins. Two nulls at the same position match.
    return std::equal(values_.begin(), values_.end(), array.values_.begin(), array.values_.end(),
                      [](const Object* a, const Object* b) { return equal(a, b); });
}

std::string Array::description() const {
    std::string text = describeHead() +
                       "{type = immutable, count = " + std::to_string(values_.size()) +
                       ", values = (\n";
    for (std::size_t i = 0; i < values_.size(); ++i) {
        text += "\t" + std::to_string(i) + " : " +
                (values_[i] ? values_[i]->description() : "(null)") + "\n";
    }
    return text + ")}";
}

} // namespace platform::cf
