#pragma once

#include "platform/desktop/AXError.h"
#include "platform/desktop/ElementRef.h"
#include "platform/desktop/Geometry.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::desktop {

struct Value;

struct Url {
    std::string text;
    bool operator==(const Url&) const = default;
};

struct ValueArray {
    std::vector<Value> items;
    bool operator==(const ValueArray&) const;
};

// Entries keep their order, as the platform's dictionaries hand them out in one stable order.
struct ValueDictionary {
    std::vector<std::pair<std::string, Value>> entries;
    bool operator==(const ValueDictionary&) const;
    const Value* find(const std::string& key) const;
};

// An attribute value, user default or window-list entry as the desktop hands it out: one of the
// kinds a platform object can be (string, integer or floating number, boolean, URL, array,
// dictionary, the four geometric accessibility values and the error value, an element), or
// nothing. The bridge turns it into platform objects; the desktop stays free of object lifetimes.
struct Value {
    using Storage =
        std::variant<std::monostate, std::string, bool, std::int64_t, double, Url, Point, Size,
                     Rect, Range, AXError, ElementRef, ValueArray, ValueDictionary>;
    Storage storage;

    Value() = default;
    template <typename T>
    requires std::is_constructible_v<Storage, T&&> &&
        (!std::is_same_v<std::decay_t<T>, Value>)Value(T&& v)
        : storage(std::forward<T>(v)) {}
    Value(const char* text) : storage(std::string(text)) {}
    Value(int number) : storage(std::int64_t{number}) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(storage); }
    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(storage);
    }
    template <typename T>
    const T& as() const {
        return std::get<T>(storage);
    }
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&storage);
    }
    // Two values of one kind can replace each other; integers and floats are both numbers.
    bool sameKindAs(const Value& other) const;
    bool operator==(const Value& other) const { return storage == other.storage; }
};

} // namespace platform::desktop
