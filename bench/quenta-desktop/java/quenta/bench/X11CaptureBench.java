package quenta.bench;

import quenta.Quenta;

/**
 * Capturing the 1920 × 1080 main display of an X server into a Java int[] through the bridge
 * (CGDisplayCreateImage, then getImageIntBuffer) against copying the same 8 MB inside the VM, as a
 * ratio in one run. Needs QUENTA_DESKTOP=x11 and a server with a 1920 × 1080 main display.
 */
public final class X11CaptureBench {
    private static final int ARGB = 2 | (2 << 12); // premultiplied alpha first, 32-bit little

    private static long sink;

    private X11CaptureBench() {
    }

    public static void main(String[] args) {
        Quenta quenta = new Quenta();
        int main = quenta.CGMainDisplayID();
        if (quenta.CGDisplayPixelsWide(main) != 1920 || quenta.CGDisplayPixelsHigh(main) != 1080) {
            throw new IllegalStateException("run on an X server with a 1920 x 1080 main display");
        }
        int[] source = new int[1920 * 1080];
        double copy = CallTimer.nanosPerCall(50, () -> sink += source.clone()[7]);
        double capture = CallTimer.nanosPerCall(30, () -> {
            long image = quenta.CGDisplayCreateImage(main);
            sink += quenta.getImageIntBuffer(image, ARGB, 0, 0, 0)[7];
            quenta.CGImageRelease(image);
        });
        long image = quenta.CGDisplayCreateImage(main);
        double buffer = CallTimer.nanosPerCall(30,
                () -> sink += quenta.getImageIntBuffer(image, ARGB, 0, 0, 0)[7]);
        quenta.CGImageRelease(image);
        System.out.printf("%nRatios in this run (wall time, best of five rounds):%n");
        System.out.printf("capture + getImageIntBuffer %10.0f ns / int[] clone %10.0f ns = %6.2f"
                + "  (goal at most 3)%n", capture, copy, capture / copy);
        System.out.printf("getImageIntBuffer alone     %10.0f ns / int[] clone %10.0f ns = %6.2f%n",
                buffer, copy, buffer / copy);
    }
}
