package quenta;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.math.BigDecimal;
import java.net.URL;
import java.net.URLConnection;
import java.net.URLStreamHandler;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class CoreFoundationValuesTest {
    private static final String PLATFORM_FAILURE =
            "Non-Java exception raised, not handled! (Original problem: ";

    private final Quenta quenta = new Quenta();

    @ParameterizedTest
    @ValueSource(strings = {"", "plain", "Grüße €", "emoji \uD83D\uDE00 pair", "lone \uD800 half"})
    void stringsKeepTheirUtf16Characters(String text) {
        long string = quenta.CFStringCreateWithJavaString(text);
        assertEquals(text, quenta.StringCreateWithCFStringRef(string));
        assertEquals(quenta.CFStringGetTypeID(), quenta.CFGetTypeID(string));
        quenta.CFRelease(string);
    }

    @Test
    void nullStringIsNoHandle() {
        assertEquals(0, quenta.CFStringCreateWithJavaString(null));
        assertEquals(0, quenta.CFNumberCreateWithJavaNumber(null));
        assertEquals(0, quenta.CFURLCreateWithJavaURL(null));
    }

    @Test
    void numbersComeBackAsLongOrDoubleByKind() {
        Object[][] cases = {
            {Integer.valueOf(-5), Long.valueOf(-5)},
            {Long.valueOf(1L << 40), Long.valueOf(1L << 40)},
            {Byte.valueOf((byte) -128), Long.valueOf(-128)},
            {Short.valueOf((short) 30000), Long.valueOf(30000)},
            {Double.valueOf(0.1), Double.valueOf(0.1)},
            {Float.valueOf(0.1f), Double.valueOf(0.1f)},
            {new BigDecimal("12.5"), Long.valueOf(0)},
            {new AtomicInteger(9), Long.valueOf(0)},
        };
        for (Object[] c : cases) {
            long number = quenta.CFNumberCreateWithJavaNumber((Number) c[0]);
            assertEquals(quenta.CFNumberGetTypeID(), quenta.CFGetTypeID(number));
            assertEquals(c[1], quenta.NumberCreateWithCFNumberRef(number), c[0].getClass().getName());
            quenta.CFRelease(number);
        }
    }

    @Test
    void urlsTheDesktopAcceptsRoundTripAndOthersGiveNoHandle() throws Exception {
        long url = quenta.CFURLCreateWithJavaURL(new URL("https://example.org/a?q=1#top"));
        assertNotEquals(0, url);
        assertEquals(quenta.CFURLGetTypeID(), quenta.CFGetTypeID(url));
        assertEquals("https://example.org/a?q=1#top", quenta.StringCreateWithCFURLRef(url));
        assertEquals(1, quenta.CFGetRetainCount(url));
        quenta.CFRelease(url);

        assertEquals(0, quenta.CFURLCreateWithJavaURL(new URL("http://example.org/a b")));
        assertEquals(0, quenta.CFURLCreateWithJavaURL(new URL("http://example.org/%zz")));
        assertEquals(0, quenta.CFURLCreateWithJavaURL(new URL("http://example.org/\u00e4")));
    }

    @Test
    void urlWhoseTextIsNullGivesNoHandle() throws Exception {
        URLStreamHandler withoutText = new URLStreamHandler() {
            @Override
            protected URLConnection openConnection(URL url) {
                throw new UnsupportedOperationException();
            }

            @Override
            protected String toExternalForm(URL url) {
                return null;
            }
        };
        URL url = new URL(null, "nowhere:at-all", withoutText);
        assertNull(url.toString());
        assertEquals(0, quenta.CFURLCreateWithJavaURL(url));
    }

    @Test
    void booleansAndCollectionsReportTheirTypes() {
        long yes = quenta.CFBooleanCreate(true);
        long array = quenta.CFArrayCreate(new long[] {yes});
        long dictionary = quenta.CFDictionaryCreate(new long[] {yes}, new long[] {yes});
        assertEquals(quenta.CFBooleanGetTypeID(), quenta.CFGetTypeID(yes));
        assertEquals(quenta.CFArrayGetTypeID(), quenta.CFGetTypeID(array));
        assertEquals(quenta.CFDictionaryGetTypeID(), quenta.CFGetTypeID(dictionary));
        long[] ids = {quenta.CFStringGetTypeID(), quenta.CFBooleanGetTypeID(),
            quenta.CFNumberGetTypeID(), quenta.CFURLGetTypeID(), quenta.CFArrayGetTypeID(),
            quenta.CFDictionaryGetTypeID(), quenta.AXValueGetTypeID()};
        assertEquals(ids.length, java.util.Arrays.stream(ids).distinct().count());
        quenta.CFRelease(dictionary);
        quenta.CFRelease(array);
        quenta.CFRelease(yes);
    }

    @Test
    void descriptionNamesTheObjectAndItsContents() {
        long string = quenta.CFStringCreateWithJavaString("described");
        long description = quenta.CFCopyDescription(string);
        String text = quenta.StringCreateWithCFStringRef(description);
        assertTrue(text.startsWith("<CFString 0x"), text);
        assertTrue(text.endsWith("{contents = \"described\"}"), text);
        quenta.CFShow(string);
        quenta.CFShowStr(string);
        quenta.CFRelease(description);
        quenta.CFRelease(string);
    }

    @Test
    void platformRefusalsReachJavaAsRuntimeExceptionsWithTheirReason() {
        RuntimeException nullDescription =
                assertThrows(RuntimeException.class, () -> quenta.CFCopyDescription(0));
        assertEquals(PLATFORM_FAILURE + "CFCopyDescription: the object is NULL)",
                nullDescription.getMessage());
        assertThrows(RuntimeException.class, () -> quenta.CFShow(0));

        long number = quenta.CFNumberCreateWithJavaNumber(1);
        RuntimeException wrongKind = assertThrows(RuntimeException.class,
                () -> quenta.StringCreateWithCFStringRef(number));
        assertTrue(wrongKind.getMessage().startsWith(PLATFORM_FAILURE + "CFStringGetCharacters: "),
                wrongKind.getMessage());
        assertTrue(wrongKind.getMessage().endsWith(" is not a CFString)"), wrongKind.getMessage());
        assertThrows(RuntimeException.class, () -> quenta.CFShowStr(number));
        assertThrows(RuntimeException.class, () -> quenta.CFBooleanGetValue(number));
        assertThrows(RuntimeException.class, () -> quenta.ArrayCopyFromCFArrayRef(number));
        assertThrows(RuntimeException.class, () -> quenta.AXValueGetValue(number));
        assertEquals(1, quenta.CFGetRetainCount(number));
        quenta.CFRelease(number);
    }
}
