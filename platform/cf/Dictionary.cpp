/*
 * Builds a map once, in create(), and afterwards only reads it. Keys and values sit in two
 * parallel vectors that keep the given order, while index_ maps a key to its position in both. The
 * callbacks take entries in add() and drop them in the destructor.
 */
#include "platform/cf/Dictionary.h"

#include "platform/cf/Cast.h"

namespace platform::cf {

TypeID Dictionary::getTypeID() {
    static const TypeID type = registerType("CFDictionary");
    return type;
}

Dictionary* Dictionary::create(std::span<Object* const> keys, std::span<Object* const> values,
                               const CallBacks& keyCallBacks, const CallBacks& valueCallBacks) {
    if (keys.size() != values.size()) {
        raiseInvalidArgument("CFDictionaryCreate", "the numbers of keys and values differ");
    }
    auto* dictionary = new Dictionary(keyCallBacks, valueCallBacks);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        dictionary->add(keys[i], values[i]);
    }
    return dictionary;
}

void Dictionary::add(Object* key, Object* value) {
    // A repeated key leaves before either callback runs, so the rejected pair is not retained and
    // needs no release later.
    if (index_.contains(key)) {
        return;
    }
    keys_.push_back(keyCallBacks_.take(key));
    values_.push_back(valueCallBacks_.take(value));
    // The index uses the key that take() returned, the one this dictionary holds. The third
    // distinct key, for instance, maps to position 2.
    index_.emplace(keys_.back(), keys_.size() - 1);
}

Dictionary::~Dictionary() {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        keyCallBacks_.drop(keys_[i]);
        valueCallBacks_.drop(values_[i]);
    }
}

Object* Dictionary::valueForKey(const Object* key) const {
    const auto found = index_.find(key);
    // A stored null value gives the same result as a missing key.
    return found == index_.end() ? nullptr : values_[found->second];
}

std::string Dictionary::description() const {
    std::string text = describeHead() +
                       "{type = immutable, count = " + std::to_string(keys_.size()) +
                       ", entries =>\n";
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        text += "\t" + std::to_string(i) + " : " + (keys_[i] ? keys_[i]->description() : "(null)") +
                " = " + (values_[i] ? values_[i]->description() : "(null)") + "\n";
    }
    return text + "}";
}

} // namespace platform::cf
