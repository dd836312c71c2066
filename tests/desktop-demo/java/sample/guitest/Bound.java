package sample.guitest;

import java.time.Duration;
import java.util.Objects;
import java.util.function.Supplier;

// Waiting for what the desktop shows: asks again until the answer is there, and fails with what it
// waited for and what it saw last when the bound passes (a guard against hanging, not a measure).
final class Bound {
    static final Duration PATIENCE = Duration.ofSeconds(30);
    private static final long PAUSE_MS = 100;

    private Bound() {
    }

    // The first non-null answer.
    static <T> T await(String what, Supplier<T> answer) throws InterruptedException {
        long giveUp = System.nanoTime() + PATIENCE.toNanos();
        while (true) {
            T found = answer.get();
            if (found != null) {
                return found;
            }
            if (System.nanoTime() > giveUp) {
                throw new StepFailure(what + " did not happen within " + PATIENCE.toSeconds()
                        + " s");
            }
            Thread.sleep(PAUSE_MS);
        }
    }

    // Until the text reads as expected.
    static void awaitText(String what, String expected, Supplier<String> text)
            throws InterruptedException {
        String[] last = {null};
        try {
            await(what, () -> {
                last[0] = text.get();
                return Objects.equals(expected, last[0]) ? last[0] : null;
            });
        } catch (StepFailure failure) {
            throw new StepFailure(what + ": expected \"" + expected + "\", still \"" + last[0]
                    + "\" after " + PATIENCE.toSeconds() + " s");
        }
    }
}
