#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::desktop {

// The platform's bitmap-info bits: alpha placement in the low bits, byte order above.
namespace bitmap_info {
constexpr std::uint32_t AlphaInfoMask = 0x1F;
constexpr std::uint32_t AlphaNone = 0;
constexpr std::uint32_t AlphaPremultipliedLast = 1;
constexpr std::uint32_t AlphaPremultipliedFirst = 2;
constexpr std::uint32_t AlphaLast = 3;
constexpr std::uint32_t AlphaFirst = 4;
constexpr std::uint32_t AlphaNoneSkipLast = 5;
constexpr std::uint32_t AlphaNoneSkipFirst = 6;
constexpr std::uint32_t AlphaOnly = 7;
constexpr std::uint32_t FloatComponents = 1u << 8;
constexpr std::uint32_t ByteOrderMask = 0x7000;
constexpr std::uint32_t ByteOrderDefault = 0;
constexpr std::uint32_t ByteOrder16Little = 1u << 12;
constexpr std::uint32_t ByteOrder32Little = 2u << 12;
constexpr std::uint32_t ByteOrder16Big = 3u << 12;
constexpr std::uint32_t ByteOrder32Big = 4u << 12;
} // namespace bitmap_info

namespace interpolation_quality {
constexpr int Default = 0;
constexpr int None = 1;
constexpr int Low = 2;
constexpr int High = 3;
constexpr int Medium = 4;
} // namespace interpolation_quality

// A captured bitmap in its own layout. Rows may be longer than width × bytes per pixel.
struct Image {
    int width = 0;
    int height = 0;
    int bitsPerComponent = 8;
    int bitsPerPixel = 32;
    std::size_t bytesPerRow = 0;
    std::uint32_t bitmapInfo = 0;
    std::vector<std::uint8_t> bytes;
};

// The layout the desktop captures in: 8-bit BGRA in memory (32-bit little-endian, premultiplied
// alpha first), rows padded to 64 bytes.
Image makeCaptureImage(int width, int height);
// 8-bit RGB without alpha, rows padded to 64 bytes.
Image makeRgbImage(int width, int height);

} // namespace platform::desktop
