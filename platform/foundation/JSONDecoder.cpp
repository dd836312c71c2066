/*
 * Parses JSON text into a document tree and reads typed values out of it, reporting failures as
 * decoding errors that carry the path to the faulty value. A decoder points at one node; asking it
 * for a container checks the node's shape, and the container then hands out child decoders for its
 * keys or indexes. Each child points back to the decoder held inside its container, and that chain
 * becomes the path when an error is raised. The document and the containers therefore have to
 * outlive the decoders taken from them.
 */
#include "platform/foundation/JSONDecoder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::foundation {

namespace {

// How a JSON value is named in "but found ... instead".
std::string_view describeFound(const JSON& value) {
    switch (value.type()) {
    case JSON::value_t::null:
        return "null";
    case JSON::value_t::object:
        return "an object";
    case JSON::value_t::array:
        return "an array";
    case JSON::value_t::string:
        return "a string";
    case JSON::value_t::boolean:
        return "a boolean";
    case JSON::value_t::number_integer:
    case JSON::value_t::number_unsigned:
    case JSON::value_t::number_float:
        return "a number";
    // Covers the library's remaining types, binary and discarded values.
    default:
        return "an unsupported value";
    }
}

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; people need the rest.
std::string withoutExceptionTag(std::string_view message) {
    if (message.starts_with("[json.exception.")) {
        // A message without the closing "] " is passed on whole.
        const auto end = message.find("] ");
        if (end != std::string_view::npos) {
            message.remove_prefix(end + 2);
        }
    }
    return std::string(message);
}

} // namespace

Decoder::Decoder(const JSON& value) : value_(&value) {}

// Keeps a view of the key and the address of the parent, copying neither, so a key built in a
// temporary string must outlive this decoder.
Decoder::Decoder(const JSON& value, const Decoder& parent, std::string_view key)
    : value_(&value), parent_(&parent), key_(key) {}

Decoder::Decoder(const JSON& value, const Decoder& parent, std::size_t index)
    : value_(&value), parent_(&parent), index_(index), isArrayElement_(true) {}

// Follows how the number is stored, not its value: 5 is Integer and 5.0 is Number, although
// decodeInt64 accepts both.
Decoder::Kind Decoder::kind() const {
    switch (value_->type()) {
    case JSON::value_t::boolean:
        return Kind::Boolean;
    case JSON::value_t::number_integer:
    case JSON::value_t::number_unsigned:
        return Kind::Integer;
    case JSON::value_t::number_float:
        return Kind::Number;
    case JSON::value_t::string:
        return Kind::String;
    case JSON::value_t::array:
        return Kind::Array;
    case JSON::value_t::object:
        return Kind::Object;
    default:
        return Kind::Null;
    }
}

void Decoder::fail(std::string problem) const {
    throw DecodingError::dataCorrupted(context(std::move(problem)));
}

std::vector<CodingKey> Decoder::codingPath() const {
    std::vector<CodingKey> path;
    // Walks from the value up to the root, which has no parent and adds no step. For the name of
    // the third vehicle it collects "name", 2, "vehicles", and the reversal below puts "vehicles"
    // first.
    for (const Decoder* step = this; step->parent_ != nullptr; step = step->parent_) {
        path.push_back(step->isArrayElement_ ? CodingKey::index(step->index_)
                                             : CodingKey::key(std::string(step->key_)));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

DecodingError::Context Decoder::context(std::string debugDescription) const {
    return {codingPath(), std::move(debugDescription)};
}

// Each decode method calls this before its type check, so null is reported as a missing value and
// not as a type mismatch.
void Decoder::requireNotNull(std::string_view expectedType) const {
    if (value_->is_null()) {
        throw DecodingError::valueNotFound(
            std::string(expectedType),
            context("Expected " + std::string(expectedType) + " value but found null instead."));
    }
}

void Decoder::throwTypeMismatch(std::string_view expectedType) const {
    throw DecodingError::typeMismatch(std::string(expectedType),
                                      context("Expected to decode " + std::string(expectedType) +
                                              " but found " + std::string(describeFound(*value_)) +
                                              " instead."));
}

KeyedDecodingContainer Decoder::container(std::string_view typeName) const {
    requireNotNull(typeName);
    if (!value_->is_object()) {
        throwTypeMismatch(typeName);
    }
    // The container copies this decoder, parent pointer included, so it can outlive this object
    // but not this object's parent.
    return KeyedDecodingContainer(*this);
}

UnkeyedDecodingContainer Decoder::unkeyedContainer() const {
    requireNotNull("Array");
    if (!value_->is_array()) {
        throwTypeMismatch("Array");
    }
    return UnkeyedDecodingContainer(*this);
}

std::string Decoder::decodeString() const {
    requireNotNull("String");
    if (!value_->is_string()) {
        throwTypeMismatch("String");
    }
    return value_->get_ref<const std::string&>();
}

double Decoder::decodeDouble() const {
    requireNotNull("Double");
    // Integers pass this test too, so 3 decodes as 3.0; an integer beyond 2^53 may be rounded.
    if (!value_->is_number()) {
        throwTypeMismatch("Double");
    }
    return value_->get<double>();
}

std::int64_t Decoder::decodeInt64() const {
    requireNotNull("Int64");
    // The library's integer test is also true for unsigned numbers, hence the second condition.
    // The parser stores -5 as signed and 5 as unsigned, so this branch takes the negative ones.
    if (value_->is_number_integer() && !value_->is_number_unsigned()) {
        return value_->get<std::int64_t>();
    }
    if (value_->is_number_unsigned()) {
        const auto number = value_->get<std::uint64_t>();
        // 9223372036854775807 still fits; 9223372036854775808 falls through to the error at the
        // end, as the cast would otherwise turn it negative.
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(number);
        }
    } else if (value_->is_number_float()) {
        // Accepts a float that holds a whole number: 1e3 gives 1000, while 2.5 fails the
        // truncation test and reaches the error at the end.
        const auto number = value_->get<double>();
        // 2^63 is exactly representable; everything below it converts without overflow.
        if (std::trunc(number) == number && number >= -9223372036854775808.0 &&
            number < 9223372036854775808.0) {
            return static_cast<std::int64_t>(number);
        }
    } else {
        throwTypeMismatch("Int64");
    }
    // Reached by numbers that are fractional or out of range; other types have already thrown a
    // type mismatch.
    throw DecodingError::dataCorrupted(
        context("Parsed JSON number <" + value_->dump() + "> does not fit in Int64."));
}

bool Decoder::decodeBool() const {
    requireNotNull("Bool");
    // Numbers are not converted, so 0 and 1 are type mismatches.
    if (!value_->is_boolean()) {
        throwTypeMismatch("Bool");
    }
    return value_->get<bool>();
}

bool KeyedDecodingContainer::contains(std::string_view key) const {
    return owner_.value_->contains(key);
}

std::vector<std::string_view> KeyedDecodingContainer::allKeys() const {
    std::vector<std::string_view> keys;
    for (auto entry = owner_.value_->begin(); entry != owner_.value_->end(); ++entry) {
        // The views point into the document's own key strings and are valid as long as it lives
        // unchanged.
        keys.emplace_back(entry.key());
    }
    return keys;
}

void KeyedDecodingContainer::rejectUnknownKeys(
    std::initializer_list<std::string_view> known) const {
    for (auto entry = owner_.value_->begin(); entry != owner_.value_->end(); ++entry) {
        // Compares exactly, including case, and stops at the first unknown key in document order.
        if (std::find(known.begin(), known.end(), entry.key()) == known.end()) {
            fail("Unknown key \"" + entry.key() + "\".");
        }
    }
}

Decoder KeyedDecodingContainer::decoder(std::string_view key) const {
    const auto found = owner_.value_->find(key);
    if (found == owner_.value_->end()) {
        // The error's path is that of the record, since the absent key has no node; the key itself
        // travels separately.
        throw DecodingError::keyNotFound(
            CodingKey::key(std::string(key)),
            owner_.context("No value associated with key \"" + std::string(key) + "\"."));
    }
    return Decoder(*found, owner_, key);
}

Decoder UnkeyedDecodingContainer::decoder(std::size_t index) const {
    // No bounds check is made here: the index must be below count().
    return Decoder((*owner_.value_)[index], owner_, index);
}

JSON JSONDecoder::parse(std::string_view bytes) {
    // Unrelated to the library's exceptions, so the depth limit gets its own handler and message.
    struct TooDeep {};
    try {
        return JSON::parse(bytes.begin(), bytes.end(), [](int depth, JSON::parse_event_t, JSON&) {
            // The outermost array or object is at depth 0.
            if (depth >= maximumDepth) {
                // Returning false would merely discard the value and let parsing go on; throwing
                // ends it at once.
                throw TooDeep{};
            }
            return true;
        });
    } catch (const JSON::exception& error) {
        // The path is empty because no decoder exists until the whole text has been parsed.
        throw DecodingError::dataCorrupted(
            {{}, "The given data was not valid JSON: " + withoutExceptionTag(error.what())});
    } catch (const TooDeep&) {
        throw DecodingError::dataCorrupted({{},
                                            "The given data nests deeper than " +
                                                std::to_string(maximumDepth) +
                                                " arrays and objects."});
    }
}

} // namespace platform::foundation
