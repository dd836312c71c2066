#pragma once

#include "platform/foundation/DecodingError.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::foundation {

class KeyedDecodingContainer;
class UnkeyedDecodingContainer;

// Keys keep the order the document gives them, for readers to whom that order means something.
using JSON = nlohmann::ordered_json;

// One value of a parsed document at its coding path. Decoders and their containers are views that
// live only during the decode call that made them: a child decoder refers to its parent for the
// path, which is built only when an error is raised, so keep a container alive as long as the
// decoders it gave out.
//
// A record type takes part by offering `static T decode(const Decoder&)`, which reads its keys in
// its own fixed order; the first faulty key raises a DecodingError.
class Decoder {
public:
    enum class Kind { Null, Boolean, Integer, Number, String, Array, Object };

    explicit Decoder(const JSON& value);

    std::vector<CodingKey> codingPath() const;

    // For readers whose values may take several shapes (a string or an object, say).
    Kind kind() const;

    // A value of the right type that breaks a rule of its own ("a display number is positive"):
    // raises a data-corrupted error at this path.
    [[noreturn]] void fail(std::string problem) const;

    // The value as a keyed record; `typeName` names the record in errors ("Vehicle").
    KeyedDecodingContainer container(std::string_view typeName) const;
    UnkeyedDecodingContainer unkeyedContainer() const;

    std::string decodeString() const;
    double decodeDouble() const;
    std::int64_t decodeInt64() const;
    bool decodeBool() const;

    template <class T>
    T decode() const;

private:
    friend class KeyedDecodingContainer;
    friend class UnkeyedDecodingContainer;

    Decoder(const JSON& value, const Decoder& parent, std::string_view key);
    Decoder(const JSON& value, const Decoder& parent, std::size_t index);

    void requireNotNull(std::string_view expectedType) const;
    [[noreturn]] void throwTypeMismatch(std::string_view expectedType) const;
    DecodingError::Context context(std::string debugDescription) const;

    const JSON* value_;
    const Decoder* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isArrayElement_ = false;
};

class KeyedDecodingContainer {
public:
    bool contains(std::string_view key) const;
    // Every key, in the document's order.
    std::vector<std::string_view> allKeys() const;
    // A key outside `known` (a misspelt one, most often) raises a data-corrupted error.
    void rejectUnknownKeys(std::initializer_list<std::string_view> known) const;

    // The value of a required key; an absent key raises a key-not-found error.
    Decoder decoder(std::string_view key) const;

    template <class T>
    T decode(std::string_view key) const {
        return decoder(key).decode<T>();
    }

    // An absent key or a null value gives nothing; any other value must decode.
    template <class T>
    std::optional<T> decodeIfPresent(std::string_view key) const {
        if (!contains(key) || decoder(key).kind() == Decoder::Kind::Null) {
            return std::nullopt;
        }
        return decode<T>(key);
    }

    // Raises a data-corrupted error at the record's path.
    [[noreturn]] void fail(std::string problem) const { owner_.fail(std::move(problem)); }

private:
    friend class Decoder;
    explicit KeyedDecodingContainer(const Decoder& owner) : owner_(owner) {}

    Decoder owner_;
};

class UnkeyedDecodingContainer {
public:
    std::size_t count() const { return owner_.value_->size(); }
    Decoder decoder(std::size_t index) const;

private:
    friend class Decoder;
    explicit UnkeyedDecodingContainer(const Decoder& owner) : owner_(owner) {}

    Decoder owner_;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

} // namespace detail

template <class T>
T Decoder::decode() const {
    if constexpr (std::same_as<T, std::string>) {
        return decodeString();
    } else if constexpr (std::same_as<T, double>) {
        return decodeDouble();
    } else if constexpr (std::same_as<T, std::int64_t>) {
        return decodeInt64();
    } else if constexpr (std::same_as<T, bool>) {
        return decodeBool();
    } else if constexpr (detail::IsVector<T>::value) {
        auto array = unkeyedContainer();
        T elements;
        elements.reserve(array.count());
        for (std::size_t index = 0; index < array.count(); ++index) {
            elements.push_back(array.decoder(index).template decode<typename T::value_type>());
        }
        return elements;
    } else {
        return T::decode(*this);
    }
}

// Parses JSON text and decodes a value from its top level. Text that is not JSON, and a document
// nesting deeper than `maximumDepth` arrays and objects, raise a data-corrupted error.
class JSONDecoder {
public:
    // Deeper than any of our files needs; keeps a hostile one from exhausting a reader's stack.
    static constexpr int maximumDepth = 100;

    template <class T>
    T decode(std::string_view bytes) const {
        const auto document = parse(bytes);
        return Decoder(document).decode<T>();
    }

    static JSON parse(std::string_view bytes);
};

} // namespace platform::foundation
