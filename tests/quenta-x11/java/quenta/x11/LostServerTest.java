package quenta.x11;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.Timeout;
import quenta.Quenta;
import quenta.values.CGPoint;
import quenta.values.CGRect;

// The X server goes away under a running bridge: every call answers empty, none crashes or hangs.
class LostServerTest {
    private final Quenta quenta = new Quenta();

    @Test
    @Timeout(value = 60, threadMode = Timeout.ThreadMode.SEPARATE_THREAD)
    void callsAfterTheServerWentAwayAnswerEmpty() {
        int main = quenta.CGMainDisplayID();
        assertEquals(2, quenta.CGGetActiveDisplayList().length);

        // The server is not our child, so its end cannot be awaited here: wait for the bridge to
        // see the connection go (the test's timeout guards against it never seeing it).
        ProcessHandle.of(Long.parseLong(System.getenv("XVFB_PID"))).orElseThrow().destroy();
        while (quenta.CGGetActiveDisplayList().length != 0) {
            Thread.onSpinWait();
        }

        assertEquals(0, quenta.CGMainDisplayID());
        assertEquals(new CGRect(0, 0, 0, 0), quenta.CGDisplayBounds(main)); // an unknown display
        assertEquals(0, quenta.CGDisplayCreateImage(main));
        assertEquals(0, quenta.CGDisplayCreateImageForRect(main, new CGRect(0, 0, 10, 10)));
        long event = quenta.CGEventCreateMouseEvent(0, 1, new CGPoint(10, 10), 0);
        quenta.CGEventPost(0, event);
        quenta.CFRelease(event);
        assertNull(quenta.StringCreateFromUCKeyTranslate(0, 0, 0, new int[1]));
        assertEquals(0, quenta.NSEventPressedMouseButtons());
        long windows = quenta.CGWindowListCopyWindowInfo(0, 0);
        assertTrue(windows != 0);
        assertEquals(0, quenta.ArrayCopyFromCFArrayRef(windows).length);
        quenta.CFRelease(windows);
    }
}
