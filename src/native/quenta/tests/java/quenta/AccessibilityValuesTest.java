package quenta;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import quenta.testing.BridgeProbe;
import quenta.values.CFRange;
import quenta.values.CGPoint;
import quenta.values.CGRect;
import quenta.values.CGSize;

class AccessibilityValuesTest {
    private final Quenta quenta = new Quenta();

    private Object roundTrip(Object value, int expectedType) {
        long handle = quenta.AXValueCreate(value);
        try {
            assertEquals(quenta.AXValueGetTypeID(), quenta.CFGetTypeID(handle));
            assertEquals(1, quenta.CFGetRetainCount(handle));
            assertEquals(expectedType, quenta.AXValueGetType(handle));
            return quenta.AXValueGetValue(handle);
        } finally {
            quenta.CFRelease(handle);
        }
    }

    @Test
    void everyValueClassRoundTripsWithItsTypeCode() {
        assertEquals(new CGPoint(0.1f, -2.5f), roundTrip(new CGPoint(0.1f, -2.5f), 1));
        assertEquals(new CGSize(640, 480), roundTrip(new CGSize(640, 480), 2));
        assertEquals(new CGRect(1, 2, 3, 4), roundTrip(new CGRect(1, 2, 3, 4), 3));
        assertEquals(new CFRange(1L << 40, 7), roundTrip(new CFRange(1L << 40, 7), 4));
    }

    @Test
    void pointComponentIsTheFloatNearestTheValueNotTheDouble() {
        CGPoint point = (CGPoint) roundTrip(new CGPoint(0.1f, 0), 1);
        assertEquals(0.1f, point.x);
        assertEquals((double) 0.1f, (double) point.x);
    }

    @Test
    void rectangleWithMissingPartsReadsThemAsZero() {
        CGRect withoutSize = new CGRect(5, 6, 7, 8);
        withoutSize.size = null;
        assertEquals(new CGRect(5, 6, 0, 0), roundTrip(withoutSize, 3));
        CGRect withoutOrigin = new CGRect(5, 6, 7, 8);
        withoutOrigin.origin = null;
        assertEquals(new CGRect(0, 0, 7, 8), roundTrip(withoutOrigin, 3));
    }

    @Test
    void objectsThatAreNoValueAreRefusedWithTheirMessages() {
        IllegalArgumentException nothing =
                assertThrows(IllegalArgumentException.class, () -> quenta.AXValueCreate(null));
        assertEquals("value must not be null", nothing.getMessage());
        for (Object foreign : new Object[] {"text", 3, new Object()}) {
            IllegalArgumentException wrong = assertThrows(IllegalArgumentException.class,
                    () -> quenta.AXValueCreate(foreign));
            assertEquals("value must be an instance of AXValue", wrong.getMessage());
        }
    }

    @Test
    void errorValueHasItsTypeButNoJavaObject() {
        long error = BridgeProbe.createAXErrorValue(-25201);
        assertEquals(5, quenta.AXValueGetType(error));
        assertNull(quenta.AXValueGetValue(error));
        quenta.CFRelease(error);
    }

    @Test
    void nonAccessibilityHandleIsRefusedByThePlatform() {
        long string = quenta.CFStringCreateWithJavaString("no value");
        RuntimeException refusal =
                assertThrows(RuntimeException.class, () -> quenta.AXValueGetType(string));
        assertTrue(refusal.getMessage().startsWith(
                "Non-Java exception raised, not handled! (Original problem: AXValueGetType: "),
                refusal.getMessage());
        assertThrows(RuntimeException.class, () -> quenta.AXValueGetType(0));
        quenta.CFRelease(string);
    }
}
