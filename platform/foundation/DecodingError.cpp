/*
 * Builds decoding errors together with their readable message. The factories fill in the fields
 * their kind uses and leave the others empty; the private constructor then joins a summary of the
 * kind with the context's description. The text is stored, so what() can return it without
 * allocating.
 */
#include "platform/foundation/DecodingError.h"

namespace platform::foundation {

// Position 2 gets the text "Index 2" as well as the number; describeCodingPath prints the number,
// as "[2]".
CodingKey CodingKey::index(std::size_t position) {
    return {"Index " + std::to_string(position), position};
}

std::string describeCodingPath(const std::vector<CodingKey>& path) {
    std::string text;
    for (const auto& step : path) {
        if (step.intValue) {
            text += "[" + std::to_string(*step.intValue) + "]";
        } else {
            // A dot goes only before a key that follows something: data, vehicles, 2, price gives
            // "data.vehicles[2].price", and a path that starts with position 0 gives "[0].name".
            if (!text.empty()) {
                text += ".";
            }
            text += step.stringValue;
        }
    }
    return text;
}

std::string DecodingError::Context::description() const {
    if (codingPath.empty()) {
        return debugDescription;
    }
    return describeCodingPath(codingPath) + ": " + debugDescription;
}

namespace {

std::string summary(DecodingError::Kind kind, const std::string& expectedType,
                    const CodingKey& key) {
    switch (kind) {
    case DecodingError::Kind::TypeMismatch:
        return "type mismatch, expected " + expectedType;
    case DecodingError::Kind::ValueNotFound:
        return "missing " + expectedType + " value";
    case DecodingError::Kind::KeyNotFound:
        return "missing key '" + key.stringValue + "'";
    case DecodingError::Kind::DataCorrupted:
        return "corrupted data";
    }
    // Reached only by a value outside the enumerators; a new kind needs its own case above.
    return "decoding error";
}

} // namespace

DecodingError::DecodingError(Kind kind, std::string expectedType, CodingKey key, Context context)
    : kind_(kind), expectedType_(std::move(expectedType)), key_(std::move(key)),
      context_(std::move(context)) {
    // Uses the members, because the parameters have been moved from. An absent "price" in data
    // gives "missing key 'price' – data: " and then the explanation.
    message_ = summary(kind_, expectedType_, key_) + " – " + context_.description();
}

DecodingError DecodingError::typeMismatch(std::string expectedType, Context context) {
    return {Kind::TypeMismatch, std::move(expectedType), {}, std::move(context)};
}

DecodingError DecodingError::valueNotFound(std::string expectedType, Context context) {
    return {Kind::ValueNotFound, std::move(expectedType), {}, std::move(context)};
}

DecodingError DecodingError::keyNotFound(CodingKey key, Context context) {
    return {Kind::KeyNotFound, {}, std::move(key), std::move(context)};
}

DecodingError DecodingError::dataCorrupted(Context context) {
    return {Kind::DataCorrupted, {}, {}, std::move(context)};
}

} // namespace platform::foundation
