package quenta;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;

class OwnershipTest {
    private final Quenta quenta = new Quenta();

    @Test
    void createdObjectsBelongToJavaWithExactlyOneReference() {
        long string = quenta.CFStringCreateWithJavaString("owned");
        long number = quenta.CFNumberCreateWithJavaNumber(7);
        long description = quenta.CFCopyDescription(number);
        for (long handle : new long[] {string, number, description}) {
            assertNotEquals(0, handle);
            assertEquals(1, quenta.CFGetRetainCount(handle));
        }
        quenta.CFRetain(string);
        assertEquals(2, quenta.CFGetRetainCount(string));
        quenta.CFRelease(string);
        assertEquals(1, quenta.CFGetRetainCount(string));
        quenta.CFRelease(string);
        quenta.CFRelease(number);
        quenta.CFRelease(description);
    }

    @Test
    void sharedBooleanGainsOneReferencePerCreate() {
        long first = quenta.CFBooleanCreate(true);
        long before = quenta.CFGetRetainCount(first);
        long second = quenta.CFBooleanCreate(true);
        long no = quenta.CFBooleanCreate(false);
        assertEquals(first, second);
        assertNotEquals(first, no);
        assertEquals(before + 1, quenta.CFGetRetainCount(first));
        assertTrue(quenta.CFBooleanGetValue(first));
        assertFalse(quenta.CFBooleanGetValue(no));
        quenta.CFRelease(second);
        assertEquals(before, quenta.CFGetRetainCount(first));
        quenta.CFRelease(first);
        quenta.CFRelease(no);
    }

    @Test
    void arrayHoldsItsOwnReferencesAndCopiesHandBackOwnedElements() {
        long a = quenta.CFStringCreateWithJavaString("a");
        long b = quenta.CFStringCreateWithJavaString("b");
        long array = quenta.CFArrayCreate(new long[] {a, b, a});
        assertEquals(3, quenta.CFGetRetainCount(a));
        assertEquals(2, quenta.CFGetRetainCount(b));

        long[] copied = quenta.ArrayCopyFromCFArrayRef(array);
        assertArrayEquals(new long[] {a, b, a}, copied);
        assertEquals(5, quenta.CFGetRetainCount(a));
        for (long element : copied) {
            quenta.CFRelease(element);
        }
        quenta.CFRelease(array);
        assertEquals(1, quenta.CFGetRetainCount(a));
        assertEquals(1, quenta.CFGetRetainCount(b));
        quenta.CFRelease(a);
        quenta.CFRelease(b);
    }

    @Test
    void nullElementsTravelAsZeroWithoutReferences() {
        long a = quenta.CFStringCreateWithJavaString("a");
        long array = quenta.CFArrayCreate(new long[] {0, a});
        long[] copied = quenta.ArrayCopyFromCFArrayRef(array);
        assertArrayEquals(new long[] {0, a}, copied);
        quenta.CFRelease(copied[1]);
        quenta.CFRelease(array);
        quenta.CFRelease(a);
    }

    @Test
    void dictionaryRetainsKeysAndValuesAndHandsBothBackInEntryOrder() {
        long[] keys = {quenta.CFStringCreateWithJavaString("one"),
            quenta.CFStringCreateWithJavaString("two")};
        long[] values = {quenta.CFNumberCreateWithJavaNumber(1),
            quenta.CFNumberCreateWithJavaNumber(2)};
        long dictionary = quenta.CFDictionaryCreate(keys, values);
        assertEquals(2, quenta.CFGetRetainCount(keys[0]));
        assertEquals(2, quenta.CFGetRetainCount(values[1]));

        long[][] copied = quenta.ArraysCopyFromCFDictionaryRef(dictionary);
        assertEquals(2, copied.length);
        assertArrayEquals(keys, copied[0]);
        assertArrayEquals(values, copied[1]);
        assertEquals(3, quenta.CFGetRetainCount(keys[1]));
        for (long[] handles : copied) {
            for (long handle : handles) {
                quenta.CFRelease(handle);
            }
        }
        quenta.CFRelease(dictionary);
        for (long handle : new long[] {keys[0], keys[1], values[0], values[1]}) {
            assertEquals(1, quenta.CFGetRetainCount(handle));
            quenta.CFRelease(handle);
        }
    }

    @Test
    void zeroHandleIsNoObjectForEveryMethodThatAcceptsIt() {
        quenta.CFRetain(0);
        quenta.CFRelease(0);
        assertEquals(0, quenta.CFGetRetainCount(0));
        assertEquals(0, quenta.CFGetTypeID(0));
        assertFalse(quenta.CFBooleanGetValue(0));
        assertEquals(null, quenta.StringCreateWithCFStringRef(0));
        assertEquals(null, quenta.NumberCreateWithCFNumberRef(0));
        assertEquals(null, quenta.StringCreateWithCFURLRef(0));
        assertArrayEquals(new long[0], quenta.ArrayCopyFromCFArrayRef(0));
        long[][] empty = quenta.ArraysCopyFromCFDictionaryRef(0);
        assertEquals(2, empty.length);
        assertArrayEquals(new long[0], empty[0]);
        assertArrayEquals(new long[0], empty[1]);
    }
}
