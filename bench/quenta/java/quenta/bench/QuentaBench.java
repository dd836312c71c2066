package quenta.bench;

import java.util.Arrays;
import quenta.Quenta;

/**
 * Measures the bridge's per-call cost against baselines taken in the same run: a trivial native
 * method against an empty one, and a main-thread round trip against a bare condition-variable
 * hand-off between two threads. Prints nanoseconds per call (median of rounds) and the ratios.
 */
public final class QuentaBench {
    static {
        System.loadLibrary("quenta");
        System.loadLibrary("quentabench");
    }

    private static final int ROUNDS = 15;
    private static volatile long sink;

    native long emptyCall(long handle);

    native long frameOnly(long handle);

    native long autoreleaseScopeOnly(long handle);

    native long exceptionGuardOnly(long handle);

    native void mainThreadRoundTrip();

    native void conditionVariableHandOff();

    interface Call {
        void run();
    }

    private static double medianNanosPerCall(Call call, int callsPerRound) {
        for (int i = 0; i < callsPerRound; ++i) {
            call.run(); // warm up the compiler and the threads
        }
        double[] rounds = new double[ROUNDS];
        for (int r = 0; r < ROUNDS; ++r) {
            long start = System.nanoTime();
            for (int i = 0; i < callsPerRound; ++i) {
                call.run();
            }
            rounds[r] = (System.nanoTime() - start) / (double) callsPerRound;
        }
        Arrays.sort(rounds);
        return rounds[ROUNDS / 2];
    }

    private static void report(String name, double nanos, String baselineName, double baseline) {
        System.out.printf("%-34s %9.1f ns/call%n", name, nanos);
        System.out.printf("%-34s %9.1f ns/call%n", baselineName, baseline);
        System.out.printf("%-34s %9.2f x%n%n", "ratio", nanos / baseline);
    }

    private static void part(String name, double nanos, double empty) {
        System.out.printf("  %-32s %9.1f ns/call (%+.1f ns)%n", name, nanos, nanos - empty);
    }

    public static void main(String[] args) {
        Quenta quenta = new Quenta();
        QuentaBench bench = new QuentaBench();
        long string = quenta.CFStringCreateWithJavaString("benchmark");

        double empty = medianNanosPerCall(() -> sink += bench.emptyCall(string), 2_000_000);
        double typeId = medianNanosPerCall(() -> sink += quenta.CFGetTypeID(string), 2_000_000);
        report("CFGetTypeID of a string", typeId, "empty JNI method (baseline)", empty);
        // Where the difference goes: each part of the frame around an empty body.
        part("frame around an empty body", medianNanosPerCall(
                () -> sink += bench.frameOnly(string), 2_000_000), empty);
        part("autorelease scope alone", medianNanosPerCall(
                () -> sink += bench.autoreleaseScopeOnly(string), 2_000_000), empty);
        part("exception guard alone", medianNanosPerCall(
                () -> sink += bench.exceptionGuardOnly(string), 2_000_000), empty);
        System.out.println();

        double handOff = medianNanosPerCall(bench::conditionVariableHandOff, 20_000);
        double roundTrip = medianNanosPerCall(bench::mainThreadRoundTrip, 20_000);
        report("main-thread round trip", roundTrip, "condition-variable hand-off (baseline)",
                handOff);

        quenta.CFRelease(string);
    }
}
