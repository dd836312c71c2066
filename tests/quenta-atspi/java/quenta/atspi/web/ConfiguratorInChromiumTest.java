package quenta.atspi.web;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.function.LongPredicate;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import quenta.Quenta;

// A GUI-test tool's view of the configurator in Chromium, through the bridge alone: elements
// found by their identifiers, pressed, typed into and observed.
class ConfiguratorInChromiumTest {
    static final class RecordingQuenta extends Quenta {
        final BlockingQueue<Long> heard = new LinkedBlockingQueue<>();

        @Override
        protected void _calledAXObserverCallback(long observer, long element, long notification,
                long refcon) {
            heard.add(refcon);
        }
    }

    private static final RecordingQuenta quenta = new RecordingQuenta();
    private final List<Long> owned = new ArrayList<>();
    private ConfiguratorInChromium configurator;
    private long application;

    @BeforeEach
    void showTheConfigurator() throws Exception {
        // Chromium joins the accessibility bus only when accessibility is on as it starts.
        long options = own(quenta.CFDictionaryCreate(
                new long[] {quenta.kAXTrustedCheckOptionPrompt()},
                new long[] {own(quenta.CFBooleanCreate(true))}));
        assertTrue(quenta.AXIsProcessTrustedWithOptions(options));
        configurator = new ConfiguratorInChromium();
        application = own(quenta.AXUIElementCreateApplication(configurator.browserPid()));
    }

    @AfterEach
    void releaseOwnedAndStop() throws Exception {
        owned.forEach(quenta::CFRelease);
        configurator.close();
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

    // The attribute as a string; null when the element has none.
    private String text(long element, String name) {
        long[] value = new long[1];
        if (quenta.AXUIElementCopyAttributeValue(element, string(name), value) != 0) {
            return null;
        }
        return quenta.StringCreateWithCFStringRef(own(value[0]));
    }

    private Long findWhere(LongPredicate matches) {
        Deque<Long> pending = new ArrayDeque<>(List.of(application));
        while (!pending.isEmpty()) {
            long element = pending.poll();
            if (matches.test(element)) {
                return element;
            }
            long[] children = new long[1];
            if (quenta.AXUIElementCopyAttributeValue(element, string("AXChildren"), children) == 0) {
                for (long child : quenta.ArrayCopyFromCFArrayRef(own(children[0]))) {
                    pending.add(own(child));
                }
            }
        }
        return null;
    }

    // The page is built by its script after loading, and the bus tells nothing of a page being
    // complete: look until the element is there (bounded, against hanging).
    private long awaitIdentifier(String identifier) throws InterruptedException {
        for (int attempt = 0; attempt < 150; ++attempt) {
            Long found = findWhere(element -> identifier.equals(text(element, "AXIdentifier")));
            if (found != null) {
                return found;
            }
            Thread.sleep(200);
        }
        throw new AssertionError(identifier + " never appeared in the configurator's page");
    }

    // Takes notifications until the element shows the value.
    private void awaitValue(long element, String expected) throws InterruptedException {
        while (!expected.equals(text(element, "AXValue"))) {
            assertNotNull(quenta.heard.poll(20, TimeUnit.SECONDS), "no notification while waiting"
                    + " for " + expected + ", the value is " + text(element, "AXValue"));
        }
    }

    // Takes notifications until one of the registration with this refcon.
    private void awaitNotification(long refcon) throws InterruptedException {
        for (Long heard; (heard = quenta.heard.poll(20, TimeUnit.SECONDS)) != null;) {
            if (heard == refcon) {
                return;
            }
        }
        throw new AssertionError("no notification with refcon " + refcon);
    }

    @Test
    void discountButtonAndTypedDiscountDriveTheFinalPrice() throws Exception {
        long button = awaitIdentifier("DiscountButton");
        long discount = awaitIdentifier("DiscountValue");
        long finalPrice = awaitIdentifier("CalculatedPrice");
        long[] observer = new long[1];
        assertEquals(0, quenta._AXObserverCreateAndAddRunLoopSource(configurator.browserPid(),
                observer));
        own(observer[0]);
        long valueChanged = string("AXValueChanged");
        assertEquals(0, quenta.AXObserverAddNotification(observer[0], discount, valueChanged, 1));
        assertEquals(0, quenta.AXObserverAddNotification(observer[0], finalPrice, valueChanged, 2));

        // A vehicle first, so that the discount has a price to act on.
        Long cell = findWhere(element -> "AXCell".equals(text(element, "AXRole"))
                && "Civetta 1.2".equals(text(element, "AXTitle")));
        assertNotNull(cell, "no vehicle named Civetta 1.2");
        assertEquals(0, quenta.AXUIElementPerformAction(cell, string("AXPress")));
        awaitValue(finalPrice, "18.490,00\u00A0€");

        assertEquals(0, quenta.AXUIElementPerformAction(button, string("AXPress")));
        awaitNotification(1);
        awaitValue(discount, "5");

        boolean[] settable = new boolean[1];
        assertEquals(0, quenta.AXUIElementIsAttributeSettable(discount, string("AXValue"),
                settable));
        assertTrue(settable[0]);
        assertEquals(0, quenta.AXUIElementSetAttributeValue(discount, string("AXValue"),
                string("12")));
        awaitValue(finalPrice, "16.271,20\u00A0€");
        assertEquals("12", text(discount, "AXValue"));
    }
}
