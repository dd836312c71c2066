package quenta;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import quenta.testing.BridgeProbe;
import quenta.values.CGPoint;
import quenta.values.CGRect;
import quenta.values.CGSize;

// Against the sample scene: a 1440 × 900 main display at 2 × with a 25-point menu bar, a
// 1920 × 1080 display to its right, and a 3 × 1 display captured as 24-bit RGB.
class DisplaysTest {
    private static final int MAIN = 69733382, SIDE = 731409, RGB = 3;
    private static final int BGRA = 2 | (2 << 12); // premultiplied alpha first, 32-bit little

    private final Quenta quenta = new Quenta();

    @Test
    void geometryOfTheDisplays() {
        assertEquals(MAIN, quenta.CGMainDisplayID());
        assertTrue(quenta.CGDisplayIsMain(MAIN));
        assertFalse(quenta.CGDisplayIsMain(SIDE));
        assertEquals(new CGRect(1440, 0, 1920, 1080), quenta.CGDisplayBounds(SIDE));
        assertEquals(2880, quenta.CGDisplayPixelsWide(MAIN));
        assertEquals(1800, quenta.CGDisplayPixelsHigh(MAIN));
        assertEquals(2.0, quenta.CGDisplayBackingScaleFactor(MAIN));
        assertEquals(new CGSize(144, 144), quenta.CGDisplayResolution(MAIN));
    }

    @Test
    void visibleBoundsLeaveOutTheMenuBar() {
        assertEquals(new CGRect(0, 25, 1440, 875), quenta.CGDisplayVisibleBounds(MAIN));
        assertEquals(new CGRect(1440, 0, 1920, 1080), quenta.CGDisplayVisibleBounds(SIDE));
        assertNull(quenta.CGDisplayVisibleBounds(12345));
    }

    @Test
    void displayZeroAnswersWithoutAsking() {
        assertFalse(quenta.CGDisplayIsMain(0));
        assertEquals(0, quenta.CGDisplayPixelsWide(0));
        assertNull(quenta.CGDisplayBounds(0));
        assertNull(quenta.CGDisplayVisibleBounds(0));
        assertNull(quenta.CGDisplayResolution(0));
        assertEquals(0.0, quenta.CGDisplayBackingScaleFactor(0));
    }

    @Test
    void displayLists() {
        assertArrayEquals(new int[] {MAIN, SIDE, RGB}, quenta.CGGetActiveDisplayList());
        assertArrayEquals(new int[] {SIDE}, quenta.CGGetDisplaysWithPoint(new CGPoint(1500, 10)));
        assertArrayEquals(new int[0], quenta.CGGetDisplaysWithPoint(new CGPoint(-50, -50)));
        assertArrayEquals(new int[] {MAIN, SIDE},
                quenta.CGGetDisplaysWithRect(new CGRect(1400, 10, 100, 100)));
        // A null point is the zero point, which lies on the main display.
        assertArrayEquals(new int[] {MAIN}, quenta.CGGetDisplaysWithPoint(null));
    }

    @Test
    void captureOfARectangleHoldsItsPixels() {
        long image = quenta.CGDisplayCreateImageForRect(MAIN, new CGRect(700, 620, 10, 5));
        try {
            assertEquals(20, quenta.CGImageGetWidth(image));
            assertEquals(10, quenta.CGImageGetHeight(image));
            assertEquals(32, quenta.CGImageGetBitsPerPixel(image));
            assertEquals(8, quenta.CGImageGetBitsPerComponent(image));
            assertEquals(BGRA, quenta.CGImageGetBitmapInfo(image));
            long bytesPerRow = quenta.CGImageGetBytesPerRow(image);
            assertTrue(bytesPerRow >= 80);
            assertEquals(bytesPerRow * 10, quenta.getNativeImageBuffer(image).length);
            int[] pixels = quenta.getImageIntBuffer(image, BGRA, 0, 0, 0);
            assertEquals(200, pixels.length);
            assertEquals(0xFF0A84FF, pixels[0]); // alpha, red, green, blue from the top byte down
        } finally {
            quenta.CGImageRelease(image);
        }
    }

    @Test
    void redrawSizesFollowTheRequest() {
        long image = quenta.CGDisplayCreateImage(MAIN);
        try {
            assertEquals(2880 * 1800, quenta.getImageIntBuffer(image, BGRA, 0, 0, 0).length);
            assertEquals(200, quenta.getImageByteBuffer(image, BGRA, 10, 5, 3).length);
        } finally {
            quenta.CGImageRelease(image);
        }
    }

    @Test
    void threeComponentImageGivesWholeIntsOnly() {
        long image = quenta.CGDisplayCreateImage(RGB);
        try {
            assertEquals(24, quenta.CGImageGetBitsPerPixel(image));
            assertEquals(2, quenta.getImageIntBuffer(image, 0, 0, 0, 0).length);
            assertEquals(9, quenta.getImageByteBuffer(image, 0, 0, 0, 0).length);
        } finally {
            quenta.CGImageRelease(image);
        }
    }

    @Test
    void buffersThatNoJavaArrayHoldsRaiseInsteadOfOverrunning() {
        long image = quenta.CGDisplayCreateImageForRect(MAIN, new CGRect(700, 620, 10, 5));
        long unpainted = BridgeProbe.createImageWithoutPixels(65536, 16385, 4 * 65536);
        try {
            // Bytes, ints and the image's own rows: as an array length each would wrap to a
            // small number.
            assertThrows(OutOfMemoryError.class,
                    () -> quenta.getImageByteBuffer(image, BGRA, 65536, 21846, 0));
            assertThrows(OutOfMemoryError.class,
                    () -> quenta.getImageIntBuffer(image, BGRA, 65536, 65536, 0));
            assertThrows(OutOfMemoryError.class, () -> quenta.getNativeImageBuffer(unpainted));
            assertEquals(200, quenta.getImageIntBuffer(image, BGRA, 0, 0, 0).length);
        } finally {
            quenta.CGImageRelease(image);
            quenta.CGImageRelease(unpainted);
        }
    }

    @Test
    void redrawArgumentErrors() {
        IllegalArgumentException noImage = assertThrows(IllegalArgumentException.class,
                () -> quenta.getImageIntBuffer(0, BGRA, 1, 1, 0));
        assertEquals("No image available.", noImage.getMessage());
        assertEquals(0, quenta.CGImageGetWidth(0));
    }

    @Test
    void imagesAreRetainedAndReleasedLikeOtherObjects() {
        long image = quenta.CGDisplayCreateImage(SIDE);
        assertEquals(1, quenta.CFGetRetainCount(image));
        quenta.CGImageRetain(image);
        assertEquals(2, quenta.CFGetRetainCount(image));
        quenta.CGImageRelease(image);
        quenta.CFRelease(image);
        assertEquals(0, quenta.CGDisplayCreateImage(12345));
    }

    @Test
    void streamsPermissionAndWindows() {
        long stream = quenta.CGDisplayStreamCreate(MAIN, 640, 400, 0x42475241, 0);
        assertNotEquals(0, stream);
        quenta.CFRelease(stream);
        assertEquals(0, quenta.CGDisplayStreamCreate(MAIN, 640, 400, 42, 0));

        long key = quenta.CFStringCreateWithJavaString("ShowCursor");
        long yes = quenta.CFBooleanCreate(true);
        long properties = quenta.CFDictionaryCreate(new long[] {key}, new long[] {yes});
        try {
            long withProperties = quenta.CGDisplayStreamCreate(MAIN, 640, 400, 0x42475241,
                    properties);
            assertEquals(2, quenta.CFGetRetainCount(properties)); // the stream keeps them
            long description = quenta.CFCopyDescription(withProperties);
            assertTrue(quenta.StringCreateWithCFStringRef(description).contains("ShowCursor"));
            quenta.CFRelease(description);
            quenta.CFRelease(withProperties);
            assertEquals(1, quenta.CFGetRetainCount(properties));
            assertThrows(RuntimeException.class,
                    () -> quenta.CGDisplayStreamCreate(MAIN, 640, 400, 0x42475241, key));
        } finally {
            quenta.CFRelease(properties);
            quenta.CFRelease(yes);
            quenta.CFRelease(key);
        }
        assertTrue(quenta.CGPreflightScreenCaptureAccess());
        assertTrue(quenta.CGRequestScreenCaptureAccess());

        long windows = quenta.CGWindowListCopyWindowInfo(1 | 16, 0); // on screen, no desktop
        try {
            long[] entries = quenta.ArrayCopyFromCFArrayRef(windows);
            assertEquals(2, entries.length);
            for (long entry : entries) {
                quenta.CFRelease(entry);
            }
        } finally {
            quenta.CFRelease(windows);
        }
    }
}
