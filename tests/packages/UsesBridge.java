import quenta.Quenta;

/** A Java program with nothing but quenta.jar on its class path. */
public final class UsesBridge {
    private UsesBridge() {
    }

    public static void main(String[] args) {
        Quenta quenta = new Quenta();
        String greeting = "gr\u00fc\u00dfe";
        long text = quenta.CFStringCreateWithJavaString(greeting);
        try {
            boolean same = greeting.equals(quenta.StringCreateWithCFStringRef(text));
            System.out.println("bridge round trip: " + (same ? "same text" : "changed text"));
        } finally {
            quenta.CFRelease(text);
        }
    }
}
