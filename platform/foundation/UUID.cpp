/*
 * Fills sixteen bytes from the kernel's random source, stamps the fixed version and variant bits
 * over them, and derives both the printed form and the hash from the result.
 */
#include "platform/foundation/UUID.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <sys/random.h>

namespace platform::foundation {

UUID::UUID() {
    std::size_t filled = 0;
    // getrandom may return fewer bytes than asked for, so each pass continues after those already
    // filled; a call interrupted by a signal is simply repeated.
    while (filled < bytes_.size()) {
        const auto got = getrandom(bytes_.data() + filled, bytes_.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error(std::string("no random bytes for a UUID: ") +
                                     std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    // This has to follow the fill, which would overwrite it. Only the high bits change: 0xAB in
    // byte 6 becomes 0x4B, so 122 of the 128 bits stay random.
    bytes_[6] = static_cast<std::uint8_t>((bytes_[6] & 0x0F) | 0x40); // version 4
    bytes_[8] = static_cast<std::uint8_t>((bytes_[8] & 0x3F) | 0x80); // RFC 4122 variant
}

std::string UUID::uuidString() const {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t index = 0; index < bytes_.size(); ++index) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (index == 4 || index == 6 || index == 8 || index == 10) {
            text += '-';
        }
        text += digits[bytes_[index] >> 4];
        text += digits[bytes_[index] & 0x0F];
    }
    return text;
}

} // namespace platform::foundation

std::size_t std::hash<platform::foundation::UUID>::operator()(
    const platform::foundation::UUID& uuid) const noexcept {
    // The bytes are random already; any eight of them spread well.
    std::size_t value = 0;
    std::memcpy(&value, uuid.bytes().data(), sizeof value);
    return value;
}
