package sample.guitest;

import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import quenta.Quenta;

// Quenta with the accessibility notifications queued for the test's thread: each arrives as the
// notification's name and its element, retained for the reader, who releases it.
final class NotifiedQuenta extends Quenta {
    record Notification(String name, long element) {
    }

    private final BlockingQueue<Notification> arrived = new LinkedBlockingQueue<>();

    @Override
    protected void _calledAXObserverCallback(long observer, long element, long notification,
            long refcon) {
        CFRetain(element);
        arrived.add(new Notification(StringCreateWithCFStringRef(notification), element));
    }

    // The next notification, or null when none comes before the deadline (System.nanoTime()).
    Notification next(long deadline) throws InterruptedException {
        return arrived.poll(Math.max(0, deadline - System.nanoTime()), TimeUnit.NANOSECONDS);
    }
}
