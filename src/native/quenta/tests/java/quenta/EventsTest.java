package quenta;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertNull;

import org.junit.jupiter.api.Test;
import quenta.values.CGPoint;

// Against the sample scene: a U.S. layout with option-e (acute) and option-u (umlaut) dead keys,
// a main display 900 points high.
class EventsTest {
    private static final int KEYCODE_FIELD = 9, BUTTON_FIELD = 3;
    private static final int KEY_E = 14, KEY_A = 0, OPTION = 0x08, DOWN = 0;

    private final Quenta quenta = new Quenta();

    @Test
    void keyCodeIsCutToSixteenBits() {
        long event = quenta.CGEventCreateKeyboardEvent(0, 65536 + 36, true);
        try {
            assertEquals(36, quenta.CGEventGetIntegerValueField(event, KEYCODE_FIELD));
        } finally {
            quenta.CFRelease(event);
        }
    }

    @Test
    void fieldsAndFlagsCanBeChanged() {
        long source = quenta.CGEventSourceCreate(1);
        long event = quenta.CGEventCreateMouseEvent(source, 1, new CGPoint(10, 20), 0);
        try {
            quenta.CGEventSetIntegerValueField(event, BUTTON_FIELD, 2);
            assertEquals(2.0, quenta.CGEventGetDoubleValueField(event, BUTTON_FIELD));
            quenta.CGEventSetDoubleValueField(event, 100, 1.5);
            assertEquals(1.5, quenta.CGEventGetDoubleValueField(event, 100));
            quenta.CGEventSetFlags(event, 0x20000);
        } finally {
            quenta.CFRelease(event);
            quenta.CFRelease(source);
        }
        assertEquals(0, quenta.CGEventSourceCreate(9));
    }

    @Test
    void postedMouseEventsMoveThePointerAndPressButtons() {
        long down = quenta.CGEventCreateMouseEvent(0, 1, new CGPoint(300, 200), 0);
        long up = quenta.CGEventCreateMouseEvent(0, 2, new CGPoint(300, 200), 0);
        try {
            quenta.CGEventPost(0, down);
            assertEquals(1, quenta.NSEventPressedMouseButtons());
            assertEquals(new CGPoint(300, 700), quenta.NSEventMouseLocation());
            quenta.CGEventPost(0, up);
            assertEquals(0, quenta.NSEventPressedMouseButtons());
            quenta.CGEventPostToPid(501, down); // to one process: the system state stays
            assertEquals(0, quenta.NSEventPressedMouseButtons());
        } finally {
            quenta.CFRelease(down);
            quenta.CFRelease(up);
        }
    }

    @Test
    void modifierKeysShowInTheModifierFlags() {
        long shiftDown = quenta.CGEventCreateKeyboardEvent(0, 56, true);
        long shiftUp = quenta.CGEventCreateKeyboardEvent(0, 56, false);
        try {
            quenta.CGEventPost(0, shiftDown);
            assertEquals(0x20000, quenta.NSEventModifierFlags());
            quenta.CGEventPost(0, shiftUp);
            assertEquals(0, quenta.NSEventModifierFlags());
        } finally {
            quenta.CFRelease(shiftDown);
            quenta.CFRelease(shiftUp);
        }
    }

    @Test
    void mouseLocationIsANewObjectEachTime() {
        assertNotSame(quenta.NSEventMouseLocation(), quenta.NSEventMouseLocation());
    }

    @Test
    void deadKeyThenVowelGivesTheAccentedVowel() {
        int[] state = {0};
        assertEquals("", quenta.StringCreateFromUCKeyTranslate(KEY_E, DOWN, OPTION, state));
        assertNotEquals(0, state[0]);
        assertEquals("á", quenta.StringCreateFromUCKeyTranslate(KEY_A, DOWN, 0, state));
        assertEquals(0, state[0]);
        assertEquals("a", quenta.StringCreateFromUCKeyTranslate(KEY_A, DOWN, 0, state));
    }

    @Test
    void translationWithoutStateGivesNothing() {
        assertNull(quenta.StringCreateFromUCKeyTranslate(KEY_A, DOWN, 0, null));
        assertNull(quenta.StringCreateFromUCKeyTranslate(KEY_A, DOWN, 0, new int[0]));
    }

    @Test
    void inputSettingsComeFromTheScene() {
        assertEquals(0.5, quenta.NSEventDoubleClickInterval());
        assertEquals(0.25, quenta.NSEventKeyRepeatDelay());
        assertEquals(0.03, quenta.NSEventKeyRepeatInterval());
    }
}
