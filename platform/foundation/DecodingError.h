#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace platform::foundation {

// One step of a coding path: a key of a keyed record, or a position in an array.
struct CodingKey {
    std::string stringValue;
    std::optional<std::size_t> intValue;

    static CodingKey key(std::string name) { return {std::move(name), std::nullopt}; }
    static CodingKey index(std::size_t position);

    bool operator==(const CodingKey&) const = default;
};

// Why a decoder gave up. The kinds are the ones callers tell apart when they report the failure.
class DecodingError : public std::exception {
public:
    enum class Kind { TypeMismatch, ValueNotFound, KeyNotFound, DataCorrupted };

    struct Context {
        std::vector<CodingKey> codingPath;
        std::string debugDescription;

        // The explanation prefixed with the path where decoding stopped ("data.vehicles[2].price:
        // Expected ..."), or the explanation alone at the top level.
        std::string description() const;
    };

    static DecodingError typeMismatch(std::string expectedType, Context context);
    static DecodingError valueNotFound(std::string expectedType, Context context);
    static DecodingError keyNotFound(CodingKey key, Context context);
    static DecodingError dataCorrupted(Context context);

    Kind kind() const { return kind_; }
    // The type that was asked for (type mismatch, value not found), e.g. "String" or "Vehicle".
    const std::string& expectedType() const { return expectedType_; }
    // The absent key (key not found).
    const CodingKey& key() const { return key_; }
    const Context& context() const { return context_; }

    const char* what() const noexcept override { return message_.c_str(); }

private:
    DecodingError(Kind kind, std::string expectedType, CodingKey key, Context context);

    Kind kind_;
    std::string expectedType_;
    CodingKey key_;
    Context context_;
    std::string message_;
};

// "data.vehicles[2].price": keys joined by dots, array positions in brackets.
std::string describeCodingPath(const std::vector<CodingKey>& path);

} // namespace platform::foundation
