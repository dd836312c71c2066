package sample.guitest;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Predicate;
import quenta.Quenta;
import quenta.values.CGPoint;
import quenta.values.CGRect;
import quenta.values.CGSize;

// The accessibility tree of the desktop's applications as a GUI test reads it, through Quenta
// alone. Elements are handles; those this object returns are its own and are given back by close().
final class Accessibility implements AutoCloseable {
    static final int SUCCESS = 0;
    // A guard against a tree that does not end; real pages have a few hundred elements.
    private static final int MOST_ELEMENTS = 20_000;

    private final Quenta quenta;
    private final Map<String, Long> names = new HashMap<>();
    private final List<Long> owned = new ArrayList<>();

    Accessibility(Quenta quenta) {
        this.quenta = quenta;
    }

    long application(int pid) {
        return own(quenta.AXUIElementCreateApplication(pid));
    }

    // Whether the application answers on the accessibility bus yet.
    boolean answers(long application) {
        return text(application, "AXRole") != null;
    }

    // A string attribute (AXValue of a text field, AXTitle, ...), or null when the element has
    // none or went away.
    String text(long element, String attribute) {
        long value = copy(element, attribute);
        if (value == 0) {
            return null;
        }
        try {
            return quenta.CFGetTypeID(value) == quenta.CFStringGetTypeID()
                    ? quenta.StringCreateWithCFStringRef(value)
                    : null;
        } finally {
            quenta.CFRelease(value);
        }
    }

    CGRect frame(long element) {
        CGPoint position = (CGPoint) axValue(element, "AXPosition");
        CGSize size = (CGSize) axValue(element, "AXSize");
        if (position == null || size == null) {
            throw new StepFailure("the element has no position or size on the screen");
        }
        return new CGRect(position.x, position.y, size.width, size.height);
    }

    int press(long element) {
        return quenta.AXUIElementPerformAction(element, name("AXPress"));
    }

    // The first element below root (root included, breadth first) that matches, owned by this
    // object; 0 when there is none.
    long find(long root, Predicate<Long> match) {
        Deque<Long> pending = new ArrayDeque<>();
        quenta.CFRetain(root);
        pending.add(root);
        long found = 0;
        int seen = 0;
        while (!pending.isEmpty()) {
            long element = pending.poll();
            if (found == 0 && ++seen <= MOST_ELEMENTS) {
                if (match.test(element)) {
                    found = own(element);
                    continue;
                }
                long children = copy(element, "AXChildren");
                if (children != 0) {
                    for (long child : quenta.ArrayCopyFromCFArrayRef(children)) {
                        pending.add(child);
                    }
                    quenta.CFRelease(children);
                }
            }
            quenta.CFRelease(element);
        }
        return found;
    }

    Predicate<Long> identifier(String identifier) {
        return element -> identifier.equals(text(element, "AXIdentifier"));
    }

    Predicate<Long> roleAndTitle(String role, String title) {
        return element -> role.equals(text(element, "AXRole"))
                && title.equals(text(element, "AXTitle"));
    }

    Predicate<Long> subrole(String subrole) {
        return element -> subrole.equals(text(element, "AXSubrole"));
    }

    Predicate<Long> role(String role) {
        return element -> role.equals(text(element, "AXRole"));
    }

    // An attribute name as the platform string, made once.
    long name(String name) {
        return names.computeIfAbsent(name, quenta::CFStringCreateWithJavaString);
    }

    private Object axValue(long element, String attribute) {
        long value = copy(element, attribute);
        if (value == 0) {
            return null;
        }
        try {
            return quenta.AXValueGetValue(value);
        } finally {
            quenta.CFRelease(value);
        }
    }

    // An owned attribute value, or 0 on any error.
    private long copy(long element, String attribute) {
        long[] value = new long[1];
        return quenta.AXUIElementCopyAttributeValue(element, name(attribute), value) == SUCCESS
                ? value[0]
                : 0;
    }

    long own(long handle) {
        if (handle != 0) {
            owned.add(handle);
        }
        return handle;
    }

    @Override
    public void close() {
        owned.forEach(quenta::CFRelease);
        owned.clear();
        names.values().forEach(quenta::CFRelease);
        names.clear();
    }
}
