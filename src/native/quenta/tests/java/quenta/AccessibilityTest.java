package quenta;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.function.Function;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import quenta.testing.BridgeProbe;

// Against the sample scene: Notebook (pid 501) has a text area "editor" at (110, 110) sized
// 780 × 490 and a "Save" button at (700, 620) that posts "com.example.notebook.saved".
class AccessibilityTest {
    private static final int NO_VALUE = -25212, ILLEGAL_ARGUMENT = -25201;

    /** Records what the callbacks receive; a refcon of -1 makes the handler throw. */
    static final class RecordingQuenta extends Quenta {
        final BlockingQueue<String> heard = new LinkedBlockingQueue<>();

        @Override
        protected void _calledAXObserverCallback(long observer, long element, long notification,
                long refcon) {
            heard.add(StringCreateWithCFStringRef(notification) + "/" + refcon);
            if (refcon == -1) {
                throw new IllegalStateException("a failing handler");
            }
        }

        @Override
        protected void _observedNSDistributedNotification(String name) {
            heard.add("distributed " + name);
        }
    }

    private final Quenta quenta = new Quenta();
    private final RecordingQuenta target = new RecordingQuenta();
    private final List<Long> owned = new ArrayList<>();

    private long own(long handle) {
        owned.add(handle);
        return handle;
    }

    private long name(String text) {
        return own(quenta.CFStringCreateWithJavaString(text));
    }

    @BeforeEach
    void registerFirst() {
        BridgeProbe.unload(); // the callback target is whoever registers first after this
    }

    @AfterEach
    void releaseOwned() {
        owned.forEach(quenta::CFRelease);
    }

    private long notebook() {
        return own(quenta.AXUIElementCreateApplication(501));
    }

    private long elementAt(float x, float y) {
        long[] hit = {0};
        assertEquals(0, quenta.AXUIElementCopyElementAtPosition(notebook(), x, y, hit));
        return own(hit[0]);
    }

    private String text(long value) {
        return quenta.StringCreateWithCFStringRef(value);
    }

    private String next(BlockingQueue<String> queue) throws InterruptedException {
        String item = queue.poll(10, TimeUnit.SECONDS);
        assertTrue(item != null, "nothing arrived");
        return item;
    }

    @Test
    void attributesOfAnElement() {
        long editor = elementAt(150, 300);
        long[] value = {0};
        assertEquals(0, quenta.AXUIElementCopyAttributeValue(editor, name("AXRole"), value));
        assertEquals("AXTextArea", text(own(value[0])));
        assertEquals(NO_VALUE, quenta.AXUIElementCopyAttributeValue(elementAt(750, 630),
                name("AXHelp"), value));
        boolean[] settable = {false};
        assertEquals(0, quenta.AXUIElementIsAttributeSettable(editor, name("AXValue"), settable));
        assertTrue(settable[0]);
        long[] names = {0};
        assertEquals(0, quenta.AXUIElementCopyAttributeNames(editor, names));
        long[] nameHandles = quenta.ArrayCopyFromCFArrayRef(own(names[0]));
        assertEquals("AXRole", text(nameHandles[0]));
        for (long handle : nameHandles) {
            quenta.CFRelease(handle);
        }
        int[] pid = {0};
        assertEquals(0, quenta.AXUIElementGetPid(editor, pid));
        assertEquals(501, pid[0]);
    }

    @Test
    void arrayChecksThrowBeforeAnythingHappens() {
        long editor = elementAt(150, 300);
        IllegalArgumentException two = assertThrows(IllegalArgumentException.class,
                () -> quenta.AXUIElementCopyAttributeValue(editor, name("AXRole"), new long[2]));
        assertEquals("Argument 3 must be a 1-element array", two.getMessage());
        IllegalArgumentException none = assertThrows(IllegalArgumentException.class,
                () -> quenta.AXUIElementCopyAttributeNames(editor, null));
        assertEquals("Argument 2 must be a 1-element array", none.getMessage());
        assertEquals(ILLEGAL_ARGUMENT, quenta.AXUIElementGetPid(editor, null));
        assertEquals(ILLEGAL_ARGUMENT, quenta.AXUIElementGetPid(editor, new int[0]));
    }

    @Test
    void actionsAndTheirDescriptions() {
        long save = elementAt(750, 630);
        long[] description = {0};
        assertEquals(0, quenta.AXUIElementCopyActionDescription(save, name("AXShowMenu"),
                description));
        assertEquals("show menu", text(own(description[0])));
        assertEquals(-25206, quenta.AXUIElementPerformAction(save, name("AXNothing")));
    }

    @Test
    void keyboardEventsToAnApplicationAreCutToSixteenBits() {
        assertEquals(0, quenta.AXUIElementPostKeyboardEvent(notebook(), 0x10061, 0, true));
        assertEquals(ILLEGAL_ARGUMENT, quenta.AXUIElementPostKeyboardEvent(0, 0x61, 0, true));
        assertEquals(0, quenta.AXUIElementSetMessagingTimeout(notebook(), 1.5f));
    }

    @Test
    void notificationsReachTheFirstRegisteredObjectEvenWhenAHandlerThrows() throws Exception {
        long[] observer = {0};
        assertEquals(0, target._AXObserverCreateAndAddRunLoopSource(501, observer));
        own(observer[0]);
        long[] second = {0};
        assertEquals(0, new RecordingQuenta()._AXObserverCreateAndAddRunLoopSource(501, second));
        own(second[0]);
        long editor = elementAt(150, 300);
        long changed = name("AXValueChanged");
        assertEquals(0, quenta.AXObserverAddNotification(observer[0], editor, changed, -1));
        assertEquals(0, quenta.AXObserverAddNotification(second[0], editor, changed, 7));

        long typed = name("typed");
        assertEquals(0, quenta.AXUIElementSetAttributeValue(editor, name("AXValue"), typed));
        List<String> arrived = List.of(next(target.heard), next(target.heard));
        assertTrue(arrived.containsAll(List.of("AXValueChanged/-1", "AXValueChanged/7")),
                arrived.toString());
        assertEquals(0, quenta.AXObserverRemoveNotification(observer[0], editor, changed));
        assertEquals(-25210, quenta.AXObserverRemoveNotification(observer[0], editor, changed));
    }

    @Test
    void observerOfAnUnknownProcessIsRefused() {
        long[] observer = {0};
        assertEquals(ILLEGAL_ARGUMENT, target._AXObserverCreateAndAddRunLoopSource(4242, observer));
        assertEquals(0, observer[0]);
        assertThrows(IllegalArgumentException.class,
                () -> target._AXObserverCreateAndAddRunLoopSource(501, new long[2]));
    }

    @Test
    void distributedNotificationsArriveOncePerRegistrationAndWithoutAName() throws Exception {
        target._registerObserverOnNSDistributedNotificationCenter("com.example.test.twice");
        target._registerObserverOnNSDistributedNotificationCenter("com.example.test.twice");
        BridgeProbe.postDistributedNotification("com.example.test.twice");
        assertEquals("distributed com.example.test.twice", next(target.heard));
        assertEquals("distributed com.example.test.twice", next(target.heard));

        target._registerObserverOnNSDistributedNotificationCenter(null);
        BridgeProbe.postDistributedNotification(null);
        assertEquals("distributed null", next(target.heard));
    }

    @Test
    void trust() {
        assertTrue(quenta.AXIsProcessTrusted());
        long key = quenta.kAXTrustedCheckOptionPrompt();
        assertEquals("AXTrustedCheckOptionPrompt", text(key));
        long yes = own(quenta.CFBooleanCreate(true));
        long options = own(quenta.CFDictionaryCreate(new long[] {key}, new long[] {yes}));
        assertTrue(quenta.AXIsProcessTrustedWithOptions(options));
        assertTrue(quenta.AXIsProcessTrustedWithOptions(0));
    }
}
