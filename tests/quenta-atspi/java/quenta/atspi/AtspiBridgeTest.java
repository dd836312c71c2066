package quenta.atspi;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import quenta.Quenta;

// The bridge reading and driving a GTK window over the session's accessibility bus.
class AtspiBridgeTest {
    private static final int INVALID_ELEMENT = -25202;

    // Records each notification with the identifier of its element, read while the handle is lent.
    static final class RecordingQuenta extends Quenta {
        final BlockingQueue<String> heard = new LinkedBlockingQueue<>();

        @Override
        protected void _calledAXObserverCallback(long observer, long element, long notification,
                long refcon) {
            heard.add(StringCreateWithCFStringRef(notification) + " " + identifierOf(this, element)
                    + " " + refcon);
        }
    }

    private static final RecordingQuenta quenta = new RecordingQuenta();
    private GtkTestApp app;
    private final List<Long> owned = new ArrayList<>();

    @BeforeEach
    void startTheApp() throws Exception {
        app = new GtkTestApp();
        awaitRegistration();
    }

    // The toolkit joins the bus without waiting for the registry's answer: ask until the
    // application is listed (bounded, against hanging).
    private void awaitRegistration() throws InterruptedException {
        long application = own(quenta.AXUIElementCreateApplication(app.pid()));
        long role = string("AXRole");
        long[] value = new long[1];
        for (int attempt = 0; attempt < 400; ++attempt) {
            if (quenta.AXUIElementCopyAttributeValue(application, role, value) == 0) {
                quenta.CFRelease(value[0]);
                return;
            }
            Thread.sleep(50);
        }
        throw new AssertionError("the GTK test app never joined the accessibility bus");
    }

    @AfterEach
    void releaseOwnedAndStopTheApp() throws Exception {
        owned.forEach(quenta::CFRelease);
        app.close();
    }

    private long own(long handle) {
        if (handle != 0) {
            owned.add(handle);
        }
        return handle;
    }

    private long string(String text) {
        return own(quenta.CFStringCreateWithJavaString(text));
    }

    private static String identifierOf(Quenta q, long element) {
        long name = q.CFStringCreateWithJavaString("AXIdentifier");
        long[] value = new long[1];
        int error = q.AXUIElementCopyAttributeValue(element, name, value);
        q.CFRelease(name);
        if (error != 0) {
            return "error" + error;
        }
        String id = q.StringCreateWithCFStringRef(value[0]);
        q.CFRelease(value[0]);
        return id;
    }

    // The value of an attribute, owned by this test; fails on an error code.
    private long attribute(long element, String name) {
        long[] value = new long[1];
        assertEquals(0, quenta.AXUIElementCopyAttributeValue(element, string(name), value), name);
        return own(value[0]);
    }

    private String text(long element, String name) {
        return quenta.StringCreateWithCFStringRef(attribute(element, name));
    }

    private long find(String identifier) {
        Deque<Long> pending = new ArrayDeque<>();
        pending.add(own(quenta.AXUIElementCreateApplication(app.pid())));
        while (!pending.isEmpty()) {
            long element = pending.poll();
            if (identifier.equals(identifierOf(quenta, element))) {
                return element;
            }
            long[] children = new long[1];
            if (quenta.AXUIElementCopyAttributeValue(element, string("AXChildren"), children) == 0) {
                for (long child : quenta.ArrayCopyFromCFArrayRef(own(children[0]))) {
                    pending.add(own(child));
                }
            }
        }
        throw new AssertionError(identifier + " is not in the GTK test app's tree");
    }

    @Test
    void trustFollowsTheSessionAndThePromptTurnsItOn() {
        assertFalse(quenta.AXIsProcessTrusted());
        long options = own(quenta.CFDictionaryCreate(
                new long[] {quenta.kAXTrustedCheckOptionPrompt()},
                new long[] {own(quenta.CFBooleanCreate(true))}));
        assertTrue(quenta.AXIsProcessTrustedWithOptions(options));
        assertTrue(quenta.AXIsProcessTrusted());
    }

    @Test
    void controlsAreReadThroughTheMappingTable() {
        long application = own(quenta.AXUIElementCreateApplication(app.pid()));
        assertEquals("AXApplication", text(application, "AXRole"));
        long button = find("ApplyButton");
        assertEquals("AXButton", text(button, "AXRole"));
        assertEquals("Apply", text(button, "AXTitle"));
        assertTrue(quenta.CFBooleanGetValue(attribute(button, "AXEnabled")));
        assertEquals("hello", text(find("NameField"), "AXValue"));
        int[] pid = new int[1];
        assertEquals(0, quenta.AXUIElementGetPid(button, pid));
        assertEquals(app.pid(), pid[0]);
    }

    @Test
    void settingTheFieldAndPressingTheButtonIsObserved() throws Exception {
        long[] observer = new long[1];
        assertEquals(0, quenta._AXObserverCreateAndAddRunLoopSource(app.pid(), observer));
        own(observer[0]);
        long label = find("StatusLabel");
        assertEquals(0, quenta.AXObserverAddNotification(observer[0], label,
                string("AXValueChanged"), 42));

        long field = find("NameField");
        assertEquals(0, quenta.AXUIElementSetAttributeValue(field, string("AXValue"),
                string("from java")));
        assertEquals(0, quenta.AXUIElementPerformAction(find("ApplyButton"), string("AXPress")));
        assertNotNull(app.lineStartingWith("applied from java"));
        assertEquals("AXValueChanged StatusLabel 42", quenta.heard.poll(20, TimeUnit.SECONDS));
        assertEquals("Applied: from java", text(label, "AXValue"));
        assertEquals(0, quenta.AXObserverRemoveNotification(observer[0], label,
                string("AXValueChanged")));
    }

    @Test
    void aRemovedWidgetIsAnInvalidElement() throws Exception {
        long check = find("AgreeCheck");
        assertEquals(0, quenta.AXUIElementPerformAction(find("ForgetButton"), string("AXPress")));
        assertNotNull(app.lineStartingWith("forgotten"));
        long[] value = new long[1];
        assertEquals(INVALID_ELEMENT,
                quenta.AXUIElementCopyAttributeValue(check, string("AXRole"), value));
        assertNotEquals(0, quenta.AXUIElementPerformAction(check, string("AXPress")));
    }
}
