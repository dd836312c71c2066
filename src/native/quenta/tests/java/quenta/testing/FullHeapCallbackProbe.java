package quenta.testing;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import quenta.Quenta;

/**
 * A program, run with a small heap, that fills the heap while a distributed notification with a
 * long name is delivered, so that converting the name fails; then frees the heap and shows
 * whether a later notification still arrives.
 */
public final class FullHeapCallbackProbe {
    private static final String LATER = "com.example.after-the-full-heap";
    private static final Runnable NOTHING = () -> { };

    private static final class Recording extends Quenta {
        final BlockingQueue<String> heard = new LinkedBlockingQueue<>();

        @Override
        protected void _observedNSDistributedNotification(String name) {
            heard.add(name);
        }
    }

    private FullHeapCallbackProbe() {
    }

    /** Posts the notification and returns once the main thread has tried to deliver it. */
    private static void post(String name, boolean withFullHeap) {
        byte[] reserve = new byte[4 << 20]; // room to attach the main thread, not for the name
        List<byte[]> filler = new ArrayList<>();
        for (int size = withFullHeap ? 1 << 20 : 0; size > 0;) {
            try {
                filler.add(new byte[size]);
            } catch (OutOfMemoryError full) {
                size /= 2;
            }
        }
        reserve = null;
        BridgeProbe.postDistributedNotification(name);
        try {
            BridgeProbe.runOnMainThread(NOTHING); // queued after the delivery
        } catch (Throwable alsoFull) {
            // it ran on the main thread all the same, which is all that counts here
        }
    }

    public static void main(String[] args) throws Exception {
        Recording target = new Recording();
        target._registerObserverOnNSDistributedNotificationCenter(null);
        String longName = "x".repeat(8 << 20);
        // A first round with room to spare loads and resolves all that the full-heap round runs.
        post(longName, false);
        target.heard.clear();
        post(longName, true);
        System.gc();

        BridgeProbe.postDistributedNotification(LATER);
        boolean longNameArrived = false;
        for (String name; (name = target.heard.poll(60, TimeUnit.SECONDS)) != null;) {
            if (name.equals(LATER)) {
                System.out.println("long name arrived: " + longNameArrived);
                System.out.println("delivered " + LATER);
                System.exit(0);
            }
            longNameArrived = true;
        }
        System.out.println("the later notification did not arrive");
        System.exit(2);
    }
}
