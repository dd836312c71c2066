package sample.guitest;

import java.util.HashMap;
import java.util.Map;
import quenta.Quenta;
import quenta.values.CGPoint;
import quenta.values.CGRect;

// Posted mouse and keyboard events, as a user's hands make them: clicks at a place on the screen,
// keys to one application (whose window the desktop gives the input focus). Which key types a
// character is learnt from the desktop's own keyboard layout, so typing works whatever layout the
// user has.
final class Input {
    private static final int HID_TAP = 0;
    private static final int LEFT_DOWN = 1;
    private static final int LEFT_UP = 2;
    private static final int MOUSE_MOVED = 5;
    private static final int KEY_DOWN_ACTION = 0;
    private static final int SHIFT_MODIFIER = 0x02;
    private static final int KEY_SHIFT = 0x38;
    private static final int LAST_KEY_CODE = 127;
    static final int KEY_BACKSPACE = 0x33;
    static final int KEY_END = 0x77;

    private record Key(int code, boolean shift) {
    }

    private final Quenta quenta;
    private final Map<Character, Key> keys = new HashMap<>();

    Input(Quenta quenta) {
        this.quenta = quenta;
        for (boolean shift : new boolean[] {true, false}) {
            for (int code = 0; code <= LAST_KEY_CODE; ++code) {
                String typed = quenta.StringCreateFromUCKeyTranslate(code, KEY_DOWN_ACTION,
                        shift ? SHIFT_MODIFIER : 0, new int[1]);
                if (typed != null && typed.length() == 1) {
                    keys.put(typed.charAt(0), new Key(code, shift));
                }
            }
        }
    }

    // A left click in the middle of the frame.
    void click(CGRect frame) {
        CGPoint middle = new CGPoint(frame.origin.x + frame.size.width / 2,
                frame.origin.y + frame.size.height / 2);
        for (int type : new int[] {MOUSE_MOVED, LEFT_DOWN, LEFT_UP}) {
            postEvent(quenta.CGEventCreateMouseEvent(0, type, middle, 0));
        }
    }

    void type(long application, String text) {
        for (char c : text.toCharArray()) {
            Key key = keys.get(c);
            if (key == null) {
                throw new StepFailure("no key of the keyboard layout types '" + c + "'");
            }
            if (key.shift()) {
                post(application, '\0', KEY_SHIFT, true);
            }
            post(application, c, key.code(), true);
            post(application, c, key.code(), false);
            if (key.shift()) {
                post(application, '\0', KEY_SHIFT, false);
            }
        }
    }

    // A key that types no character (End, Backspace).
    void press(long application, int code) {
        post(application, '\0', code, true);
        post(application, '\0', code, false);
    }

    private void post(long application, char character, int code, boolean down) {
        int error = quenta.AXUIElementPostKeyboardEvent(application, character, code, down);
        if (error != Accessibility.SUCCESS) {
            throw new StepFailure("posting key " + code + " failed with accessibility error "
                    + error);
        }
    }

    private void postEvent(long event) {
        if (event == 0) {
            throw new StepFailure("the desktop made no event (is there a display?)");
        }
        quenta.CGEventPost(HID_TAP, event);
        quenta.CFRelease(event);
    }
}
