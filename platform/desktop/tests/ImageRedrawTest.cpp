/*
 * Tests redrawImage on small red and blue pictures whose expected bytes can be worked out by hand.
 * The cases cover row copying, the byte order of the requested layout, scaling, interpolation, and
 * layouts that give a zero buffer. Sources mostly come from halves, and pixelAt reads results as
 * four bytes per pixel with no padding between rows.
 */
#include "platform/desktop/ImageRedraw.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace platform::desktop;

namespace {

constexpr std::uint32_t bgraLittle =
    bitmap_info::AlphaPremultipliedFirst | bitmap_info::ByteOrder32Little;
constexpr std::uint32_t rgbaBig = bitmap_info::AlphaPremultipliedLast | bitmap_info::ByteOrder32Big;

// A capture-layout image whose left half is opaque red and right half opaque blue.
Image halves(int width, int height) {
    Image image = makeCaptureImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are located by bytesPerRow, since a row can be longer than 4 * width bytes.
            std::uint8_t* p = image.bytes.data() + image.bytesPerRow * y + 4 * x;
            bool left = x < width / 2;
            p[0] = left ? 0 : 255; // blue
            p[1] = 0;
            p[2] = left ? 255 : 0; // red
            p[3] = 255;
        }
    }
    return image;
}

std::array<std::uint8_t, 4> pixelAt(const std::vector<std::uint8_t>& buffer, int width, int x,
                                    int y) {
    // For width 10, pixel (9, 2) begins at byte 4 * (2 * 10 + 9) = 116.
    const std::uint8_t* p = buffer.data() + 4 * (y * width + x);
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(ImageRedraw, SameSizeAndLayoutCopiesTheRowsWithoutTheirPadding) {
    Image image = halves(10, 3); // rows padded to 64 bytes
    // Ten pixels take 40 bytes. Without padding in the source, the test could not tell a
    // row-by-row copy from a copy of the whole block.
    ASSERT_GT(image.bytesPerRow, 40u);
    auto buffer = redrawImage(image, bgraLittle, 10, 3, interpolation_quality::Default);
    ASSERT_EQ(buffer.size(), 120u);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(
            std::memcmp(buffer.data() + 40 * y, image.bytes.data() + image.bytesPerRow * y, 40), 0);
    }
}

TEST(ImageRedraw, LayoutIsTheCallersBitmapInfo) {
    auto buffer = redrawImage(halves(4, 1), rgbaBig, 4, 1, interpolation_quality::Default);
    EXPECT_EQ(pixelAt(buffer, 4, 0, 0), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(buffer, 4, 3, 0), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));

    auto argb = redrawImage(halves(4, 1), bitmap_info::AlphaNoneSkipFirst, 4, 1, 0);
    // The skipped alpha byte comes first and is expected as 255, followed by red, green and blue.
    EXPECT_EQ(pixelAt(argb, 4, 0, 0), (std::array<std::uint8_t, 4>{255, 255, 0, 0}));
}

TEST(ImageRedraw, ScalingDownKeepsThePicture) {
    auto buffer = redrawImage(halves(100, 50), rgbaBig, 10, 5, interpolation_quality::High);
    ASSERT_EQ(buffer.size(), 200u);
    // Columns 0 and 9 lie far from the colour boundary in the middle, so smoothing does not mix
    // the colours there.
    EXPECT_EQ(pixelAt(buffer, 10, 0, 2), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(buffer, 10, 9, 2), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
}

TEST(ImageRedraw, NearestNeighbourDoesNotBlendWhileOtherQualitiesDo) {
    // Two pixels, red and blue, stretched to three: the middle one is a blend unless nearest.
    Image image = halves(2, 1);
    auto nearest = redrawImage(image, rgbaBig, 3, 1, interpolation_quality::None);
    auto smooth = redrawImage(image, rgbaBig, 3, 1, interpolation_quality::Medium);
    auto middleNearest = pixelAt(nearest, 3, 1, 0);
    auto middleSmooth = pixelAt(smooth, 3, 1, 0);
    // The centre of the middle pixel, 1.5 of 3, maps to 1.0 of 2, exactly the boundary between the
    // source pixels, so either colour is accepted.
    EXPECT_TRUE(middleNearest[0] == 255 || middleNearest[2] == 255);
    EXPECT_GT(middleSmooth[0], 0);
    EXPECT_GT(middleSmooth[2], 0);
}

TEST(ImageRedraw, LayoutsThatCannotBeDrawnIntoLeaveTheBufferZero) {
    Image rgb = makeRgbImage(3, 1);
    // Nonzero source bytes make sure that a zero result cannot be a copy of the source.
    std::memset(rgb.bytes.data(), 0x7F, rgb.bytes.size());
    auto buffer = redrawImage(rgb, bitmap_info::AlphaNone, 3, 1, 0);
    // The buffer size follows the source's pixel size: 3 pixels of 3 bytes give 9, while 2 pixels
    // of 4 bytes below give 8.
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(9, 0));
    auto noAlpha = redrawImage(halves(2, 1), bitmap_info::AlphaNone, 2, 1, 0);
    EXPECT_EQ(noAlpha, std::vector<std::uint8_t>(8, 0));
}
