#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::foundation {

// A random (version 4) universally unique identifier.
class UUID {
public:
    // A new random identifier, from the kernel's random source.
    UUID();

    // The standard 36-character form in upper case: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    std::string uuidString() const;

    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    bool operator==(const UUID&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_;
};

} // namespace platform::foundation

template <>
struct std::hash<platform::foundation::UUID> {
    std::size_t operator()(const platform::foundation::UUID& uuid) const noexcept;
};
