package quenta;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

class CollectionArgumentsTest {
    private final Quenta quenta = new Quenta();
    private long[] keys;
    private long[] values;

    @BeforeEach
    void makeHandles() {
        keys = new long[] {quenta.CFStringCreateWithJavaString("a"),
            quenta.CFStringCreateWithJavaString("b"), quenta.CFStringCreateWithJavaString("c")};
        values = new long[] {quenta.CFNumberCreateWithJavaNumber(1),
            quenta.CFNumberCreateWithJavaNumber(2), quenta.CFNumberCreateWithJavaNumber(3)};
    }

    @AfterEach
    void everyHandleIsBackToJavasOwnReference() {
        for (long handle : keys) {
            assertEquals(1, quenta.CFGetRetainCount(handle));
            quenta.CFRelease(handle);
        }
        for (long handle : values) {
            assertEquals(1, quenta.CFGetRetainCount(handle));
            quenta.CFRelease(handle);
        }
    }

    @Test
    void nullOrEmptyArrayMakesNoArray() {
        assertEquals(0, quenta.CFArrayCreate(null));
        assertEquals(0, quenta.CFArrayCreate(new long[0]));
    }

    @Test
    void extraKeysBeyondTheValuesAreIgnored() {
        long dictionary = quenta.CFDictionaryCreate(keys, new long[] {values[0], values[1]});
        long[][] copied = quenta.ArraysCopyFromCFDictionaryRef(dictionary);
        assertArrayEquals(new long[] {keys[0], keys[1]}, copied[0]);
        assertArrayEquals(new long[] {values[0], values[1]}, copied[1]);
        for (long[] handles : copied) {
            for (long handle : handles) {
                quenta.CFRelease(handle);
            }
        }
        quenta.CFRelease(dictionary);
    }

    @Test
    void moreValuesThanKeysIsRefusedWithBothSizes() {
        IllegalArgumentException refusal = assertThrows(IllegalArgumentException.class,
                () -> quenta.CFDictionaryCreate(new long[] {keys[0], keys[1]}, values));
        assertEquals("Size of keys (2) and values (3) differ.", refusal.getMessage());
        IllegalArgumentException noKeys = assertThrows(IllegalArgumentException.class,
                () -> quenta.CFDictionaryCreate(null, values));
        assertEquals("Size of keys (0) and values (3) differ.", noKeys.getMessage());
    }

    @Test
    void noValuesMakeNoDictionaryEvenWithKeys() {
        assertEquals(0, quenta.CFDictionaryCreate(keys, null));
        assertEquals(0, quenta.CFDictionaryCreate(keys, new long[0]));
        assertEquals(0, quenta.CFDictionaryCreate(null, null));
    }

    @Test
    void equalStringKeysKeepTheFirstEntry() {
        long again = quenta.CFStringCreateWithJavaString("a");
        long dictionary = quenta.CFDictionaryCreate(new long[] {keys[0], again},
                new long[] {values[0], values[1]});
        long[][] copied = quenta.ArraysCopyFromCFDictionaryRef(dictionary);
        assertArrayEquals(new long[] {keys[0]}, copied[0]);
        assertArrayEquals(new long[] {values[0]}, copied[1]);
        quenta.CFRelease(copied[0][0]);
        quenta.CFRelease(copied[1][0]);
        quenta.CFRelease(dictionary);
        quenta.CFRelease(again);
    }
}
