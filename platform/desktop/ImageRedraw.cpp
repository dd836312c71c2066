/*
 * Converts a bitmap between 8-bit pixel layouts and scales it on the way. redrawImageInto turns
 * both bitmap infos into byte positions, then either copies row by row when the size is unchanged
 * or resamples. Resampling works on premultiplied pixels packed into one word: source rows are
 * unpacked through a two-row cache, blended first across and then down, and encoded into the
 * target layout. When both layouts match and allow it, the stored bytes are blended without
 * decoding. Output rows are tightly packed, whereas source rows are stepped by bytesPerRow.
 */
#include "platform/desktop/ImageRedraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace platform::desktop {

namespace {

using Rgba = std::array<std::uint8_t, 4>; // premultiplied red, green, blue, alpha
// Four components in one word, in memory order; blending treats every byte alike.
using Packed = std::uint32_t;

// Copying the bytes keeps memory order and needs no alignment; unpack reverses it exactly, so the
// machine's byte order does not matter.
Packed pack(const Rgba& rgba) {
    Packed packed;
    std::memcpy(&packed, rgba.data(), 4);
    return packed;
}

Rgba unpack(Packed packed) {
    Rgba rgba;
    std::memcpy(rgba.data(), &packed, 4);
    return rgba;
}

// Where each component sits inside one pixel's bytes.
struct PixelLayout {
    int bytesPerPixel = 4;
    int red = 0, green = 1, blue = 2;
    int alpha = -1; // -1: the pixel has no alpha byte
    // False while alpha is 0 or more means a padding byte: decode ignores it and encode writes 255
    // there.
    bool alphaIsUsed = false;
    bool premultiplied = true;
};

// Yields no value for a layout the byte-wise code below cannot handle, which callers must check
// before use.
std::optional<PixelLayout> layoutOf(int bitsPerPixel, int bitsPerComponent, std::uint32_t info) {
    using namespace bitmap_info;
    std::uint32_t alpha = info & AlphaInfoMask;
    std::uint32_t order = info & ByteOrderMask;
    if (bitsPerComponent != 8 || (info & FloatComponents)) {
        return std::nullopt;
    }
    if (bitsPerPixel == 24 && alpha == AlphaNone && order == ByteOrderDefault) {
        return PixelLayout{3, 0, 1, 2, -1, false, true};
    }
    // A 32-bit pixel without alpha has to say which byte to skip, so plain AlphaNone is refused
    // here; AlphaOnly is refused as it carries no colour.
    if (bitsPerPixel != 32 || alpha == AlphaNone || alpha > AlphaNoneSkipFirst) {
        return std::nullopt;
    }
    if (order != ByteOrderDefault && order != ByteOrder32Big && order != ByteOrder32Little) {
        return std::nullopt;
    }
    bool alphaFirst =
        alpha == AlphaPremultipliedFirst || alpha == AlphaFirst || alpha == AlphaNoneSkipFirst;
    // Components in their logical order; little-endian 32-bit words store them reversed.
    std::array<int, 4> logical =
        alphaFirst ? std::array<int, 4>{1, 2, 3, 0} : std::array<int, 4>{0, 1, 2, 3};
    // For premultiplied-first little-endian, the logical places 1, 2, 3, 0 become red 2, green 1,
    // blue 0, alpha 3, which is BGRA in memory.
    auto place = [&](int index) { return order == ByteOrder32Little ? 3 - index : index; };
    PixelLayout layout;
    layout.bytesPerPixel = 4;
    layout.red = place(logical[0]);
    layout.green = place(logical[1]);
    layout.blue = place(logical[2]);
    layout.alpha = place(logical[3]);
    // Codes 1 to 4 carry real alpha; the two skip codes, 5 and 6, lie above them.
    layout.alphaIsUsed = alpha <= AlphaFirst;
    layout.premultiplied = alpha == AlphaPremultipliedFirst || alpha == AlphaPremultipliedLast;
    return layout;
}

// Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. An alpha of 255 leaves
// the component unchanged, so opaque pixels pass through exactly.
std::uint8_t premultiply(std::uint8_t c, std::uint8_t a) {
    return (c * a + 127) / 255;
}

// The inverse is only approximate: 100 at alpha 128 gives 25564 / 128 = 199, not the 200 it may
// have come from. Zero alpha would divide by zero and has no colour to recover, and the cap
// handles a component larger than its alpha, such as 130 at 128, which would give 259.
std::uint8_t unpremultiply(std::uint8_t c, std::uint8_t a) {
    return a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a));
}

Rgba decode(const std::uint8_t* pixel, const PixelLayout& layout) {
    std::uint8_t a = layout.alphaIsUsed ? pixel[layout.alpha] : 255;
    Rgba rgba{pixel[layout.red], pixel[layout.green], pixel[layout.blue], a};
    if (!layout.premultiplied) {
        for (int i = 0; i < 3; ++i) {
            rgba[i] = premultiply(rgba[i], a);
        }
    }
    return rgba;
}

void encode(const Rgba& rgba, std::uint8_t* pixel, const PixelLayout& layout) {
    std::uint8_t a = layout.alphaIsUsed ? rgba[3] : 255;
    // A target that ignores alpha keeps the premultiplied colours, so translucent pixels come out
    // as if drawn over black.
    bool convert = !layout.premultiplied && layout.alphaIsUsed;
    pixel[layout.red] = convert ? unpremultiply(rgba[0], a) : rgba[0];
    pixel[layout.green] = convert ? unpremultiply(rgba[1], a) : rgba[1];
    pixel[layout.blue] = convert ? unpremultiply(rgba[2], a) : rgba[2];
    if (layout.alpha >= 0) {
        pixel[layout.alpha] = a;
    }
}

bool sameLayout(const PixelLayout& a, const PixelLayout& b) {
    return a.bytesPerPixel == b.bytesPerPixel && a.red == b.red && a.green == b.green &&
           a.blue == b.blue && a.alpha == b.alpha && a.alphaIsUsed == b.alphaIsUsed &&
           a.premultiplied == b.premultiplied;
}

// Blending works per component, so when source and target share a premultiplied (or
// alpha-free) layout the stored bytes can be blended as they are, without decoding.
bool blendsRaw(const PixelLayout& from, const PixelLayout& to) {
    // Straight alpha is excluded because averaging colours not yet weighted by alpha would let
    // transparent pixels tint their neighbours.
    return sameLayout(from, to) && from.bytesPerPixel == 4 &&
           (from.premultiplied || !from.alphaIsUsed);
}

// One source row decoded, reused while consecutive output rows read the same source row.
class DecodedRows {
public:
    // Image and layout are held by reference and must outlive this object.
    DecodedRows(const Image& image, const PixelLayout& layout, bool raw)
        : image_(image), layout_(layout),
          raw_(raw), rows_{std::vector<Packed>(image.width), std::vector<Packed>(image.width)} {}

    // Two rows are kept because the caller holds the upper and lower row at once. Slots are
    // replaced in turn, so with rows requested in ascending order, loading the lower one does not
    // overwrite the upper: after rows 0 and 1, asking for 1 and 2 reuses 1 and puts 2 in the slot
    // of 0.
    const std::vector<Packed>& row(int y) {
        for (int slot = 0; slot < 2; ++slot) {
            if (cached_[slot] == y) {
                return rows_[slot];
            }
        }
        int slot = next_;
        next_ = 1 - next_;
        const std::uint8_t* source = image_.bytes.data() + image_.bytesPerRow * y;
        if (raw_) {
            std::memcpy(rows_[slot].data(), source, 4 * static_cast<std::size_t>(image_.width));
        } else {
            for (int x = 0; x < image_.width; ++x) {
                rows_[slot][x] = pack(decode(source + x * layout_.bytesPerPixel, layout_));
            }
        }
        cached_[slot] = y;
        return rows_[slot];
    }

private:
    const Image& image_;
    const PixelLayout& layout_;
    bool raw_;
    std::array<std::vector<Packed>, 2> rows_;
    // Row numbers start at 0, so -1 marks an empty slot.
    std::array<int, 2> cached_{-1, -1};
    int next_ = 0;
};

// Maps an output coordinate to the source: the centre of output pixel i samples the source at the
// same relative position, split into a whole index and a fraction in 1/256.
struct Sample {
    int low;
    int high;
    int weight; // of high, 0..256
};

// Halving 4 pixels to 2 puts output 0 at position 0.5, so sources 0 and 1 count equally with
// weight 128; nearest picks 1. Doubling 2 to 4 puts output 0 at -0.25, which is clamped to 0, and
// output 3 at 1.25, clamped to 1, so edge pixels are repeated and no index leaves the source.
Sample sampleAt(int index, int outputSize, int sourceSize, bool nearest) {
    double position = (index + 0.5) * sourceSize / outputSize - 0.5;
    if (nearest) {
        int pick = std::clamp(static_cast<int>(std::floor(position + 0.5)), 0, sourceSize - 1);
        return Sample{pick, pick, 0};
    }
    position = std::clamp(position, 0.0, static_cast<double>(sourceSize - 1));
    int low = static_cast<int>(position);
    int high = std::min(low + 1, sourceSize - 1);
    // A fraction just below 1 can round to 256, which takes the high pixel entirely.
    int weight = static_cast<int>(std::lround((position - low) * 256));
    return Sample{low, high, weight};
}

// Blends all four components at once, two at a time in 16-bit lanes that cannot overflow.
Packed blend(Packed a, Packed b, int weight) {
    // The weights add up to 256, so a lane reaches at most 255 * 256 + 128 = 65408 and never
    // carries into its neighbour. Weight 0 returns a unchanged; 10 and 20 at weight 64 give 3328
    // >> 8 = 13.
    constexpr Packed lanes = 0x00FF00FF, rounding = 0x00800080;
    Packed keep = static_cast<Packed>(256 - weight), take = static_cast<Packed>(weight);
    Packed evens = (((a & lanes) * keep + (b & lanes) * take + rounding) >> 8) & lanes;
    Packed odds = ((((a >> 8) & lanes) * keep + ((b >> 8) & lanes) * take + rounding) >> 8) & lanes;
    return evens | (odds << 8);
}

void copySameSize(const Image& image, const PixelLayout& from, const PixelLayout& to,
                  std::uint8_t* out, std::size_t outRow) {
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* source = image.bytes.data() + image.bytesPerRow * y;
        std::uint8_t* target = out + outRow * y;
        if (sameLayout(from, to)) {
            // Copying outRow bytes leaves out the padding at the end of the source row.
            std::memcpy(target, source, outRow);
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            encode(decode(source + x * from.bytesPerPixel, from), target + x * to.bytesPerPixel,
                   to);
        }
    }
}

void resample(const Image& image, const PixelLayout& from, const PixelLayout& to, int width,
              int height, bool nearest, std::uint8_t* out, std::size_t outRow) {
    // Horizontal positions are the same for every output row, so they are computed once.
    std::vector<Sample> columns(width);
    for (int x = 0; x < width; ++x) {
        columns[x] = sampleAt(x, width, image.width, nearest);
    }
    bool raw = blendsRaw(from, to);
    DecodedRows rows(image, from, raw);
    for (int y = 0; y < height; ++y) {
        Sample vertical = sampleAt(y, height, image.height, nearest);
        const std::vector<Packed>& top = rows.row(vertical.low);
        const std::vector<Packed>& bottom = rows.row(vertical.high);
        std::uint8_t* target = out + outRow * y;
        for (int x = 0; x < width; ++x) {
            const Sample& c = columns[x];
            Packed upper = blend(top[c.low], top[c.high], c.weight);
            Packed lower = blend(bottom[c.low], bottom[c.high], c.weight);
            Packed pixel = blend(upper, lower, vertical.weight);
            // Raw pixels are already in the target's byte order; the rest are still premultiplied
            // RGBA and need encoding.
            if (raw) {
                std::memcpy(target + 4 * x, &pixel, 4);
            } else {
                encode(unpack(pixel), target + x * to.bytesPerPixel, to);
            }
        }
    }
}

} // namespace

std::size_t redrawSize(const Image& image, int width, int height) {
    std::size_t components = image.bitsPerPixel / image.bitsPerComponent;
    return components * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

void redrawImageInto(const Image& image, std::uint32_t bitmapInfo, int width, int height,
                     int interpolationQuality, std::span<std::uint8_t> buffer) {
    int components = image.bitsPerPixel / image.bitsPerComponent;
    std::size_t outRow = static_cast<std::size_t>(components) * width;
    auto from = layoutOf(image.bitsPerPixel, image.bitsPerComponent, image.bitmapInfo);
    auto to = layoutOf(components * image.bitsPerComponent, image.bitsPerComponent, bitmapInfo);
    // A 24-bit image always ends here: its three components make the target 24 bits wide too,
    // which cannot be drawn into.
    if (!from || !to || to->bytesPerPixel != 4 || image.width < 1 || image.height < 1) {
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        return;
    }
    if (width == image.width && height == image.height) {
        copySameSize(image, *from, *to, buffer.data(), outRow);
    } else {
        // Every quality other than None takes the same linear blend.
        bool nearest = interpolationQuality == interpolation_quality::None;
        resample(image, *from, *to, width, height, nearest, buffer.data(), outRow);
    }
}

std::vector<std::uint8_t> redrawImage(const Image& image, std::uint32_t bitmapInfo, int width,
                                      int height, int interpolationQuality) {
    std::vector<std::uint8_t> buffer(redrawSize(image, width, height));
    redrawImageInto(image, bitmapInfo, width, height, interpolationQuality, buffer);
    return buffer;
}

} // namespace platform::desktop
