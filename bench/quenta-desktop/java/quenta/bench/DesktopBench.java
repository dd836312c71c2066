package quenta.bench;

import java.util.concurrent.locks.Condition;
import java.util.concurrent.locks.ReentrantLock;
import quenta.Quenta;

/**
 * The desktop families' costs from Java, each as a ratio to a baseline of the same run:
 * getImageIntBuffer of a 1920 × 1080 capture against copying the same bytes inside the VM, and an
 * attribute read through the main thread against a bare lock-and-condition hand-off of a read to
 * another Java thread, and against a read on the calling thread.
 */
public final class DesktopBench {
    private static final int SIDE_DISPLAY = 731409; // 1920 × 1080 in the sample scene
    private static final int BGRA = 2 | (2 << 12);

    private static long sink;

    private DesktopBench() {
    }

    /** One waiting worker thread that runs a task and signals back, nothing else. */
    private static final class HandOff implements AutoCloseable {
        private final ReentrantLock lock = new ReentrantLock();
        private final Condition toWorker = lock.newCondition();
        private final Condition toCaller = lock.newCondition();
        private Runnable work;
        private boolean done;
        private boolean stop;
        private final Thread worker = new Thread(this::serve, "hand-off worker");

        HandOff() {
            worker.setDaemon(true);
            worker.start();
        }

        private void serve() {
            lock.lock();
            try {
                while (true) {
                    while (work == null && !stop) {
                        toWorker.awaitUninterruptibly();
                    }
                    if (stop) {
                        return;
                    }
                    work.run();
                    work = null;
                    done = true;
                    toCaller.signal();
                }
            } finally {
                lock.unlock();
            }
        }

        void run(Runnable task) {
            lock.lock();
            try {
                done = false;
                work = task;
                toWorker.signal();
                while (!done) {
                    toCaller.awaitUninterruptibly();
                }
            } finally {
                lock.unlock();
            }
        }

        @Override
        public void close() {
            lock.lock();
            try {
                stop = true;
                toWorker.signal();
            } finally {
                lock.unlock();
            }
            try {
                worker.join();
            } catch (InterruptedException interrupted) {
                Thread.currentThread().interrupt();
            }
        }
    }

    private static void ratio(String measured, double m, String baseline, double b, String goal) {
        System.out.printf("%-44s %12.0f ns / %-36s %12.0f ns = %6.2f  (%s)%n", measured, m,
                baseline, b, m / b, goal);
    }

    public static void main(String[] args) throws Exception {
        Quenta quenta = new Quenta();
        long image = quenta.CGDisplayCreateImage(SIDE_DISPLAY);
        if (image == 0) {
            throw new IllegalStateException("run with QUENTA_DESKTOP=virtual:<sample scene>");
        }
        int[] source = quenta.getImageIntBuffer(image, BGRA, 0, 0, 0);
        double copy = CallTimer.nanosPerCall(50, () -> sink += source.clone()[7]);
        double own = CallTimer.nanosPerCall(50,
                () -> sink += quenta.getImageIntBuffer(image, BGRA, 0, 0, 0)[7]);
        double half = CallTimer.nanosPerCall(20,
                () -> sink += quenta.getImageIntBuffer(image, BGRA, 960, 540, 0)[7]);
        quenta.CGImageRelease(image);

        long application = quenta.AXUIElementCreateApplication(501);
        long title = quenta.CFStringCreateWithJavaString("AXTitle");
        long[] out = {0};
        Runnable mainThreadRead = () -> {
            quenta.AXUIElementCopyAttributeValue(application, title, out);
            quenta.CFRelease(out[0]);
        };
        int[] pid = {0};
        Runnable callerThreadRead = () -> quenta.AXUIElementGetPid(application, pid);
        double viaMain = CallTimer.nanosPerCall(20000, mainThreadRead);
        double direct = CallTimer.nanosPerCall(20000, callerThreadRead);
        double handOff;
        try (HandOff bare = new HandOff()) {
            handOff = CallTimer.nanosPerCall(20000, () -> bare.run(callerThreadRead));
        }
        quenta.CFRelease(title);
        quenta.CFRelease(application);

        System.out.println("\nRatios in this run (wall time, best of five rounds):");
        ratio("getImageIntBuffer 1920x1080 at own size", own, "int[] clone of the same bytes", copy,
                "goal at most 2");
        ratio("getImageIntBuffer 1920x1080 to 960x540", half, "int[] clone of the same bytes", copy,
                "scaled");
        ratio("attribute read through the main thread", viaMain, "bare hand-off to a Java thread",
                handOff, "goal at most 2");
        ratio("attribute read through the main thread", viaMain, "pid read on the calling thread",
                direct, "hop cost");
        System.out.println(sink == 42 ? "" : " ");
    }
}
