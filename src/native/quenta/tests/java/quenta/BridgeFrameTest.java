package quenta;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.function.Function;
import org.junit.jupiter.api.Test;
import quenta.testing.BridgeProbe;

class BridgeFrameTest {
    @Test
    void throwFunctionsRaiseTheirClassesWithTheFormattedMessage() {
        Object[][] cases = {
            {IllegalArgumentException.class, (Function<String, Integer>) BridgeProbe::throwIllegalArgument},
            {RuntimeException.class, (Function<String, Integer>) BridgeProbe::throwRuntime},
            {UnsupportedOperationException.class,
                (Function<String, Integer>) BridgeProbe::throwUnsupportedOperation},
        };
        for (Object[] c : cases) {
            @SuppressWarnings("unchecked")
            Function<String, Integer> raise = (Function<String, Integer>) c[1];
            Throwable thrown = assertThrows(Throwable.class, () -> raise.apply("Only available from macOS 11 on"));
            assertEquals(c[0], thrown.getClass());
            assertEquals("Only available from macOS 11 on", thrown.getMessage());
        }
    }

    @Test
    void longMessagesAreCutTo254Characters() {
        String message = "x".repeat(300);
        IllegalArgumentException thrown = assertThrows(IllegalArgumentException.class,
                () -> BridgeProbe.throwIllegalArgument(message));
        assertEquals(message.substring(0, 254), thrown.getMessage());
        String exact = "y".repeat(254);
        assertEquals(exact, assertThrows(RuntimeException.class,
                () -> BridgeProbe.throwRuntime(exact)).getMessage());
    }

    @Test
    void cutNeverSplitsACharacter() {
        // 1 + 2 * 200 bytes: byte 254 falls in the middle of a two-byte character.
        String message = "a" + "é".repeat(200);
        IllegalArgumentException thrown = assertThrows(IllegalArgumentException.class,
                () -> BridgeProbe.throwIllegalArgument(message));
        assertEquals("a" + "é".repeat(126), thrown.getMessage());
    }

    @Test
    void graphicsErrorCodesBecomeExceptionsExceptSuccess() {
        assertEquals(0, BridgeProbe.throwCGError(0));
        IllegalArgumentException illegal =
                assertThrows(IllegalArgumentException.class, () -> BridgeProbe.throwCGError(1001));
        assertEquals("Error code: 1001", illegal.getMessage());
        RuntimeException failure =
                assertThrows(RuntimeException.class, () -> BridgeProbe.throwCGError(1000));
        assertEquals(RuntimeException.class, failure.getClass());
        assertEquals("Error code: 1000", failure.getMessage());
    }

    @Test
    void platformExceptionBecomesRuntimeExceptionWithItsReasonCharacterForCharacter() {
        String reason = "Übel: \"quoted\" %@ %s ☃ \uD83D\uDE00 " + "long ".repeat(80);
        RuntimeException thrown = assertThrows(RuntimeException.class,
                () -> BridgeProbe.raisePlatformException(reason));
        assertEquals(RuntimeException.class, thrown.getClass());
        assertEquals("Non-Java exception raised, not handled! (Original problem: " + reason + ")",
                thrown.getMessage());
    }

    @Test
    void wrappedJavaThrowableIsRaisedAgainItself() {
        IllegalStateException original = new IllegalStateException("from Java");
        IllegalStateException thrown = assertThrows(IllegalStateException.class,
                () -> BridgeProbe.rethrowInFrame(original));
        assertSame(original, thrown);
    }

    @Test
    void foreignNativeExceptionBecomesInternalErrorInsteadOfEndingTheVm() {
        InternalError thrown =
                assertThrows(InternalError.class, BridgeProbe::failWithForeignException);
        assertTrue(thrown.getMessage().contains("index 3 of 2"), thrown.getMessage());
    }
}
