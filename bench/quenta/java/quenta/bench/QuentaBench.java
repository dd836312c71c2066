package quenta.bench;

import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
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
    private static final int CPU_ROUNDS = 41;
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

    /**
     * Nanoseconds per call of each single-threaded call (median of rounds), on this thread's CPU
     * clock and with the calls taking turns in every round: on a busy machine, time spent
     * preempted counts for none of them, and what the other processes do to the caches hits all
     * of them alike.
     */
    private static double[] cpuNanosPerCallTakingTurns(Call[] calls, int callsPerRound) {
        ThreadMXBean clock = ManagementFactory.getThreadMXBean();
        double[][] rounds = new double[calls.length][CPU_ROUNDS];
        for (int r = -1; r < CPU_ROUNDS; ++r) { // round -1 warms up the compiler
            for (int c = 0; c < calls.length; ++c) {
                long start = clock.getCurrentThreadCpuTime();
                for (int i = 0; i < callsPerRound; ++i) {
                    calls[c].run();
                }
                long spent = clock.getCurrentThreadCpuTime() - start;
                if (r >= 0) {
                    rounds[c][r] = spent / (double) callsPerRound;
                }
            }
        }
        double[] medians = new double[calls.length];
        for (int c = 0; c < calls.length; ++c) {
            Arrays.sort(rounds[c]);
            medians[c] = rounds[c][CPU_ROUNDS / 2];
        }
        return medians;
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

        double[] nanos = cpuNanosPerCallTakingTurns(new Call[] {
            () -> sink += bench.emptyCall(string),
            () -> sink += quenta.CFGetTypeID(string),
            () -> sink += bench.frameOnly(string),
            () -> sink += bench.autoreleaseScopeOnly(string),
            () -> sink += bench.exceptionGuardOnly(string),
        }, 200_000);
        double empty = nanos[0];
        report("CFGetTypeID of a string", nanos[1], "empty JNI method (baseline)", empty);
        // Where the difference goes: each part of the frame around an empty body.
        part("frame around an empty body", nanos[2], empty);
        part("autorelease scope alone", nanos[3], empty);
        part("exception guard alone", nanos[4], empty);
        System.out.println();

        double handOff = medianNanosPerCall(bench::conditionVariableHandOff, 20_000);
        double roundTrip = medianNanosPerCall(bench::mainThreadRoundTrip, 20_000);
        report("main-thread round trip", roundTrip, "condition-variable hand-off (baseline)",
                handOff);

        quenta.CFRelease(string);
    }
}
