/*
 * Builds the text of the fatal error for a failed catalogue decoding. The exception's dynamic type
 * decides first, then the kind of decoding error; for three of the kinds the error's context is
 * appended.
 */
#include "configurator/Model/CatalogueLoadFailure.h"

#include "platform/foundation/DecodingError.h"

namespace velmora {

std::string CatalogueLoadFailure::decodingMessage(const std::exception& error) {
    using platform::foundation::DecodingError;
    const std::string prefix = "Failed to decode velmora.json from bundle";
    // The pointer form of dynamic_cast gives null for other exceptions instead of throwing, so
    // they are reported with their own what() text.
    const auto* decodingError = dynamic_cast<const DecodingError*>(&error);
    if (decodingError == nullptr) {
        return prefix + ": " + error.what();
    }
    const auto context = decodingError->context().description();
    switch (decodingError->kind()) {
    case DecodingError::Kind::TypeMismatch:
        return prefix + " due to type mismatch – " + context;
    case DecodingError::Kind::ValueNotFound:
        return prefix + " due to missing " + decodingError->expectedType() + " value – " + context;
    case DecodingError::Kind::KeyNotFound:
        return prefix + " due to missing key '" + decodingError->key().stringValue +
               "' not found – " + context;
    // Corrupt data leaves the switch for the message below, which carries no context.
    case DecodingError::Kind::DataCorrupted:
        break;
    }
    return prefix + " because it appears to be invalid JSON";
}

} // namespace velmora
