package quenta.testing;

import java.util.concurrent.atomic.AtomicBoolean;
import quenta.Quenta;

/**
 * A program that unloads and registers the callback target over and over on one thread while
 * the main thread delivers notifications whose long names take a while to convert, so that an
 * unload lands inside a delivery.
 */
public final class UnloadRaceProbe {
    private static final int DELIVERIES = 40;

    private UnloadRaceProbe() {
    }

    public static void main(String[] args) throws Exception {
        Quenta target = new Quenta();
        target._registerObserverOnNSDistributedNotificationCenter(null);
        String longName = "y".repeat(1 << 20);
        AtomicBoolean done = new AtomicBoolean();
        Thread churn = new Thread(() -> {
            while (!done.get()) {
                BridgeProbe.unload();
                BridgeProbe.registerCallbackTarget(target);
            }
        });
        churn.start();
        for (int i = 0; i < DELIVERIES; ++i) {
            BridgeProbe.postDistributedNotification(longName);
            BridgeProbe.runOnMainThread(() -> { }); // queued after the delivery
        }
        done.set(true);
        churn.join();
        System.out.println("deliveries done: " + DELIVERIES);
    }
}
