package quenta.bench;

/** Times a call the same way for every bridge benchmark. */
final class CallTimer {
    private CallTimer() {
    }

    /** Nanoseconds per call: the best of five rounds of `calls` calls, after a warm-up. */
    static double nanosPerCall(int calls, Runnable body) {
        for (int i = 0; i < calls; i++) {
            body.run();
        }
        double best = Double.MAX_VALUE;
        for (int round = 0; round < 5; round++) {
            long start = System.nanoTime();
            for (int i = 0; i < calls; i++) {
                body.run();
            }
            best = Math.min(best, (System.nanoTime() - start) / (double) calls);
        }
        return best;
    }
}
