package quenta;

import java.net.URL;

/**
 * Java's passage to the desktop's accessibility interface and the platform values it speaks in.
 *
 * <p><b>Handles.</b> Every platform object (string, number, array, accessibility value, element,
 * ...) reaches Java as a {@code long} holding its address; {@code 0} means "none".
 *
 * <p><b>Ownership.</b> A handle returned by a method whose name contains {@code Create} or {@code
 * Copy}, and every element handle of {@link #ArrayCopyFromCFArrayRef} and {@link
 * #ArraysCopyFromCFDictionaryRef}, belongs to the caller, who must give it back with {@link
 * #CFRelease} exactly once. Handles passed into a method are only borrowed for the call. Results of
 * {@code Get} methods are not owned and must not be released.
 *
 * <p><b>Foreign handles.</b> A handle that this library never returned, or one that was already
 * released, cannot be told apart from a live object: passing it is the caller's fault and may end
 * the VM, as it would on the platform. A live handle of the wrong kind (a number where a string is
 * expected) is detected and raises a {@link RuntimeException}.
 *
 * <p><b>Errors.</b> Wrong arguments raise {@link IllegalArgumentException}; a platform failure
 * raises {@link RuntimeException} with the text "Non-Java exception raised, not handled! (Original
 * problem: ...)".
 */
public class Quenta {
    static {
        NativeLibrary.load();
    }

    // ---- Accessibility values ----

    public native long AXValueGetTypeID();

    /** A new accessibility value of a {@code CGPoint}, {@code CGSize}, {@code CGRect} or {@code CFRange}. */
    public native long AXValueCreate(Object value);

    /** 1 point, 2 size, 3 rectangle, 4 range, 5 accessibility error. */
    public native int AXValueGetType(long value);

    /** The value as a new Java object of its class, or null for any other type. */
    public native Object AXValueGetValue(long value);

    // ---- CoreFoundation values ----

    public native void CFRetain(long object);

    public native void CFRelease(long object);

    public native long CFGetRetainCount(long object);

    public native long CFGetTypeID(long object);

    public native long CFCopyDescription(long object);

    /** Prints the object (a string by its contents) to standard error. */
    public native void CFShow(long object);

    /** Prints details of a string to standard error. */
    public native void CFShowStr(long string);

    public native long CFStringCreateWithJavaString(String s);

    public native String StringCreateWithCFStringRef(long string);

    /** The shared Boolean object, with one more reference for the caller. */
    public native long CFBooleanCreate(boolean b);

    public native boolean CFBooleanGetValue(long b);

    /**
     * Integer, Long, Float, Double, Byte and Short keep their kind; any other {@link Number}
     * becomes the 32-bit integer 0.
     */
    public native long CFNumberCreateWithJavaNumber(Number n);

    /** A {@link Double} for a floating-point number, a {@link Long} for any other. */
    public native Number NumberCreateWithCFNumberRef(long number);

    /** 0 when the URL's text is not one the platform accepts (for example one with a space). */
    public native long CFURLCreateWithJavaURL(URL url);

    public native String StringCreateWithCFURLRef(long url);

    /** An array that holds its own references to the given handles; 0 for null or empty. */
    public native long CFArrayCreate(long[] values);

    /** The array's elements, each with one reference for the caller. */
    public native long[] ArrayCopyFromCFArrayRef(long array);

    /**
     * A dictionary of the first {@code values.length} keys and the values. String keys are copied;
     * values are retained. 0 when there are no values.
     *
     * @throws IllegalArgumentException when there are more values than keys
     */
    public native long CFDictionaryCreate(long[] keys, long[] values);

    /** {keys, values}, index by index one entry each; every handle with one reference for the caller. */
    public native long[][] ArraysCopyFromCFDictionaryRef(long dictionary);

    public native long CFStringGetTypeID();

    public native long CFBooleanGetTypeID();

    public native long CFNumberGetTypeID();

    public native long CFURLGetTypeID();

    public native long CFArrayGetTypeID();

    public native long CFDictionaryGetTypeID();

    // ---- Trust ----

    public native boolean AXIsProcessTrusted();

    /** With the prompt option set to true, an untrusted process asks the user. */
    public native boolean AXIsProcessTrustedWithOptions(long options);

    /** The key of the prompt option; a constant, never released. */
    public native long kAXTrustedCheckOptionPrompt();

    // ---- Accessibility elements (results are the platform's AXError codes, 0 = success) ----

    public native long AXUIElementGetTypeID();

    public native long AXUIElementCreateApplication(int pid);

    public native long AXUIElementCreateSystemWide();

    public native int AXUIElementGetPid(long element, int[] pid);

    public native int AXUIElementCopyAttributeNames(long element, long[] names);

    public native int AXUIElementCopyAttributeValue(long element, long attribute, long[] value);

    public native int AXUIElementIsAttributeSettable(long element, long attribute,
            boolean[] settable);

    public native int AXUIElementSetAttributeValue(long element, long attribute, long value);

    public native int AXUIElementCopyParameterizedAttributeNames(long element, long[] names);

    public native int AXUIElementCopyActionNames(long element, long[] names);

    public native int AXUIElementCopyActionDescription(long element, long action,
            long[] description);

    public native int AXUIElementPerformAction(long element, long action);

    /** The deepest element at (x, y) in display coordinates. */
    public native int AXUIElementCopyElementAtPosition(long application, float x, float y,
            long[] element);

    public native int AXUIElementSetMessagingTimeout(long element, float timeoutInSeconds);

    /** keyChar and virtualKey are cut to their low 16 bits. */
    public native int AXUIElementPostKeyboardEvent(long application, int keyChar, int virtualKey,
            boolean keyDown);

    // ---- Observers and notifications ----

    /**
     * A new observer of the process in observer[0]; its notifications arrive through {@link
     * #_calledAXObserverCallback} of the first {@code Quenta} object that registered anything.
     */
    public native int _AXObserverCreateAndAddRunLoopSource(int pid, long[] observer);

    public native int AXObserverAddNotification(long observer, long element, long notification,
            long refcon);

    public native int AXObserverRemoveNotification(long observer, long element,
            long notification);

    public native long AXObserverGetTypeID();

    /** Every distributed notification of the name (all of them for null), never removed. */
    public native void _registerObserverOnNSDistributedNotificationCenter(String name);

    // ---- Events and input state ----

    /** A new event source for the state -1 (private), 0 (session) or 1 (hardware); else 0. */
    public native long CGEventSourceCreate(int stateID);

    /** A new key event; the key code is cut to its low 16 bits; source 0 means none. */
    public native long CGEventCreateKeyboardEvent(long source, int virtualKey, boolean keyDown);

    /** A new mouse event at the position (a null position is the zero point). */
    public native long CGEventCreateMouseEvent(long source, int mouseType,
            quenta.values.CGPoint position, int mouseButton);

    public native void CGEventPost(int tap, long event);

    public native void CGEventPostToPid(int pid, long event);

    public native void CGEventSetFlags(long event, long flags);

    public native long CGEventGetIntegerValueField(long event, int field);

    public native void CGEventSetIntegerValueField(long event, int field, long value);

    public native double CGEventGetDoubleValueField(long event, int field);

    public native void CGEventSetDoubleValueField(long event, int field, double value);

    /**
     * The characters the key gives with the current keyboard layout, or null. Pass the same
     * one-element array for consecutive keys: it carries the dead-key state from one to the next.
     */
    public native String StringCreateFromUCKeyTranslate(int virtualKeyCode, int keyAction,
            int modifierKeyState, int[] deadKeyState);

    public native double NSEventDoubleClickInterval();

    public native double NSEventKeyRepeatDelay();

    public native double NSEventKeyRepeatInterval();

    public native long NSEventModifierFlags();

    /** A new point in screen coordinates (origin bottom-left of the main display). */
    public native quenta.values.CGPoint NSEventMouseLocation();

    public native long NSEventPressedMouseButtons();

    // ---- Displays and capture ----

    public native int CGMainDisplayID();

    public native boolean CGDisplayIsMain(int display);

    /** null for display 0; display coordinates (origin top-left of the main display). */
    public native quenta.values.CGRect CGDisplayBounds(int display);

    public native long CGDisplayPixelsWide(int display);

    public native long CGDisplayPixelsHigh(int display);

    /** The display without menu bar and Dock, in display coordinates; null for 0 or unknown. */
    public native quenta.values.CGRect CGDisplayVisibleBounds(int display);

    public native double CGDisplayBackingScaleFactor(int display);

    /** Dots per inch; null for display 0 or an unknown display. */
    public native quenta.values.CGSize CGDisplayResolution(int display);

    public native int[] CGGetActiveDisplayList();

    public native int[] CGGetDisplaysWithPoint(quenta.values.CGPoint point);

    public native int[] CGGetDisplaysWithRect(quenta.values.CGRect rect);

    /** A new image (release with {@link #CGImageRelease}), or 0 when capture is refused. */
    public native long CGDisplayCreateImage(int display);

    public native long CGDisplayCreateImageForRect(int display, quenta.values.CGRect rect);

    public native void CGImageRetain(long image);

    public native void CGImageRelease(long image);

    public native int CGImageGetBitmapInfo(long image);

    public native long CGImageGetWidth(long image);

    public native long CGImageGetHeight(long image);

    public native long CGImageGetBytesPerRow(long image);

    public native long CGImageGetBitsPerComponent(long image);

    public native long CGImageGetBitsPerPixel(long image);

    /** The image's own bytes: height × bytes per row, in its own layout. */
    public native byte[] getNativeImageBuffer(long image);

    /** The image redrawn at width × height (below 1: the image's own) in the given layout. */
    public native byte[] getImageByteBuffer(long image, int bitmapInfo, int width, int height,
            int interpolationQuality);

    /** As {@link #getImageByteBuffer}, four bytes per int in the processor's byte order. */
    public native int[] getImageIntBuffer(long image, int bitmapInfo, int width, int height,
            int interpolationQuality);

    public native long CGDisplayStreamCreate(int display, int outputWidth, int outputHeight,
            int pixelFormat, long properties);

    public native boolean CGRequestScreenCaptureAccess();

    public native boolean CGPreflightScreenCaptureAccess();

    /** A new array of window dictionaries, front to back. */
    public native long CGWindowListCopyWindowInfo(int option, int relativeToWindow);

    // ---- Applications, preferences and appearance ----

    /** The running applications of the user, this process included. */
    public native quenta.appkit.NSRunningApplication[] runningApplications();

    /** null when no application has the process identifier. */
    public native quenta.appkit.NSRunningApplication runningApplicationWithProcessIdentifier(int pid);

    /** An empty array for a null identifier or one that no running application has. */
    public native quenta.appkit.NSRunningApplication[] runningApplicationsWithBundleIdentifier(
            String bundleIdentifier);

    public native quenta.appkit.NSRunningApplication currentApplication();

    /** The executable of a process of this machine; null for a negative or unknown pid. */
    public native String proc_pidpath(int pid);

    /** A new array of path strings, user domain first. */
    public native long NSSearchPathForDirectoriesInDomains(int directory, int domainMask,
            boolean expandTilde);

    public native String getEffectiveAppearanceName();

    /** null, or a name that is no appearance, follows the system's appearance again. */
    public native void setAppearanceNamed(String name);

    public native String getStandardUserDefaultsStringForKey(String key);

    public native boolean getStandardUserDefaultsBoolForKey(String key);

    public native long getStandardUserDefaultsIntegerForKey(String key);

    public native double getStandardUserDefaultsDoubleForKey(String key);

    // ---- Callbacks, called on the desktop's main thread ----

    /**
     * An accessibility notification arrived for an observer registered through any {@code Quenta}
     * object; the first object that registered receives all of them. The handles are lent for the
     * call: retain what you keep. Subclasses override this; an exception thrown here is printed and
     * dropped.
     */
    protected void _calledAXObserverCallback(long observer, long element, long notification,
            long refcon) {
    }

    /**
     * A distributed notification arrived; {@code name} is null when it has none. Subclasses
     * override this; an exception thrown here is printed and dropped.
     */
    protected void _observedNSDistributedNotification(String name) {
    }
}
