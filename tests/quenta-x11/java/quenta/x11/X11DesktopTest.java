package quenta.x11;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import quenta.Quenta;
import quenta.values.CGPoint;
import quenta.values.CGRect;

// The bridge on an Xvfb with two 1280 × 1024 monitors: the primary on the right is the main
// display, so the left one lies at negative x.
class X11DesktopTest {
    private static final int ARGB = 2 | (2 << 12); // premultiplied alpha first, 32-bit little
    private static final int KEY_H = 4, KEY_A = 0;

    private static final Quenta quenta = new Quenta();
    private static TestClient client;

    @BeforeAll
    static void showTheClient() throws Exception {
        client = new TestClient();
    }

    @AfterAll
    static void closeTheClient() {
        client.close();
    }

    @Test
    void displaysAreTheMonitorsWithThePrimaryAsMain() {
        int[] displays = quenta.CGGetActiveDisplayList();
        assertEquals(2, displays.length);
        int main = quenta.CGMainDisplayID();
        assertEquals(main, displays[0]);
        assertTrue(quenta.CGDisplayIsMain(main));
        assertEquals(new CGRect(0, 0, 1280, 1024), quenta.CGDisplayBounds(main));
        assertEquals(new CGRect(-1280, 0, 1280, 1024), quenta.CGDisplayBounds(displays[1]));
        assertEquals(1280, quenta.CGDisplayPixelsWide(displays[1]));
        assertArrayEquals(new int[] {displays[1]},
                quenta.CGGetDisplaysWithPoint(new CGPoint(-100, 100)));
    }

    @Test
    void capturedRegionHoldsThePaintedColour() {
        long image = quenta.CGDisplayCreateImageForRect(quenta.CGMainDisplayID(),
                new CGRect(120, 150, 50, 25));
        assertNotEquals(0, image);
        try {
            assertEquals(50, quenta.CGImageGetWidth(image));
            int[] pixels = quenta.getImageIntBuffer(image, ARGB, 0, 0, 0);
            assertEquals(50 * 25, pixels.length);
            int[] blue = new int[pixels.length];
            Arrays.fill(blue, 0xFF0000FF);
            assertArrayEquals(blue, pixels);
        } finally {
            quenta.CGImageRelease(image);
        }
    }

    @Test
    void postedClickAndKeysReachTheClient() throws Exception {
        for (int type : new int[] {1, 2}) {
            long event = quenta.CGEventCreateMouseEvent(0, type, new CGPoint(50, 120), 0);
            quenta.CGEventPost(0, event);
            quenta.CFRelease(event);
        }
        assertEquals("button press 1 30 20", client.lineStartingWith("button"));
        assertEquals("button release 1 30 20", client.nextLine());
        assertEquals(new CGPoint(50, 904), quenta.NSEventMouseLocation());

        for (boolean down : new boolean[] {true, false}) {
            long event = quenta.CGEventCreateKeyboardEvent(0, KEY_H, down);
            quenta.CGEventPost(0, event);
            quenta.CFRelease(event);
        }
        assertEquals("key h", client.lineStartingWith("key"));
    }

    @Test
    void keyTranslationUsesTheServersLayout() {
        int[] deadKeyState = new int[1];
        assertEquals("a", quenta.StringCreateFromUCKeyTranslate(KEY_A, 0, 0, deadKeyState));
        assertEquals("A", quenta.StringCreateFromUCKeyTranslate(KEY_A, 0, 0x02, deadKeyState));
        assertEquals(0, deadKeyState[0]);
    }

    @Test
    void windowListNamesTheClientWithItsPid() {
        long list = quenta.CGWindowListCopyWindowInfo(1, 0);
        List<String> names = new ArrayList<>();
        long ownerOfRed = 0;
        try {
            for (long window : quenta.ArrayCopyFromCFArrayRef(list)) {
                long[][] entries = quenta.ArraysCopyFromCFDictionaryRef(window);
                String name = null;
                long pid = 0;
                for (int i = 0; i < entries[0].length; i++) {
                    String key = quenta.StringCreateWithCFStringRef(entries[0][i]);
                    if (key.equals("kCGWindowName")) {
                        name = quenta.StringCreateWithCFStringRef(entries[1][i]);
                    } else if (key.equals("kCGWindowOwnerPID")) {
                        pid = quenta.NumberCreateWithCFNumberRef(entries[1][i]).longValue();
                    }
                    quenta.CFRelease(entries[0][i]);
                    quenta.CFRelease(entries[1][i]);
                }
                quenta.CFRelease(window);
                names.add(name);
                if ("quenta-red".equals(name)) {
                    ownerOfRed = pid;
                }
            }
        } finally {
            quenta.CFRelease(list);
        }
        assertEquals(List.of("quenta-green", "quenta-red"), names);
        assertEquals(client.pid(), ownerOfRed);
    }

    @Test
    void accessibilityIsNotServedOnX11Yet() {
        assertFalse(quenta.AXIsProcessTrusted());
    }
}
