package quenta;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.assertTimeoutPreemptively;

import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import quenta.testing.BridgeProbe;

class MainThreadTest {
    private static final Duration HANG_GUARD = Duration.ofSeconds(60);

    @Test
    void bodyRunsOnTheAttachedMainThreadWhileTheCallerWaits() {
        List<String> events = new ArrayList<>();
        Thread[] ranOn = new Thread[1];
        BridgeProbe.runOnMainThread(() -> {
            ranOn[0] = Thread.currentThread();
            events.add("body");
        });
        events.add("after");
        assertEquals(List.of("body", "after"), events);
        assertNotSame(Thread.currentThread(), ranOn[0]);
        assertFalse(BridgeProbe.isMainThread());
    }

    @Test
    void mainThreadBodyCalledFromTheMainThreadRunsAtOnce() {
        assertTimeoutPreemptively(HANG_GUARD, () -> {
            List<String> events = new ArrayList<>();
            BridgeProbe.runOnMainThread(() -> {
                assertTrue(BridgeProbe.isMainThread());
                events.add("outer");
                BridgeProbe.runOnMainThread(() -> events.add("inner"));
                events.add("outer again");
            });
            assertEquals(List.of("outer", "inner", "outer again"), events);
        });
    }

    @Test
    void exceptionOfTheBodyReachesTheCaller() {
        IllegalStateException failure = new IllegalStateException("in the body");
        IllegalStateException thrown = assertThrows(IllegalStateException.class,
                () -> BridgeProbe.runOnMainThread(() -> {
                    throw failure;
                }));
        assertSame(failure, thrown);
    }

    @Test
    void manyThreadsShareTheMainThreadOneBodyAtATime() throws Exception {
        int[] counter = new int[1];
        List<Thread> callers = new ArrayList<>();
        for (int t = 0; t < 8; ++t) {
            Thread caller = new Thread(() -> {
                for (int i = 0; i < 200; ++i) {
                    BridgeProbe.runOnMainThread(() -> counter[0]++);
                }
            });
            callers.add(caller);
            caller.start();
        }
        for (Thread caller : callers) {
            caller.join(HANG_GUARD.toMillis());
        }
        assertEquals(8 * 200, counter[0]);
    }

    /** Runs a probe program in a VM of its own; its exit status and what it printed. */
    private record ProbeRun(int exitValue, String output) {
    }

    private static ProbeRun runProbe(List<String> vmOptions, String program, String... args)
            throws Exception {
        List<String> command = new ArrayList<>();
        command.add(System.getProperty("java.home") + "/bin/java");
        command.addAll(vmOptions);
        command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
        command.add("-cp");
        command.add(System.getProperty("quenta.test.classpath"));
        command.add(program);
        command.addAll(List.of(args));
        Process vm = new ProcessBuilder(command).redirectErrorStream(true).start();
        boolean ended = vm.waitFor(HANG_GUARD.toSeconds(), TimeUnit.SECONDS);
        if (!ended) {
            vm.destroyForcibly();
        }
        String output = new String(vm.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(ended, "the VM did not exit; output: " + output);
        return new ProbeRun(vm.exitValue(), output);
    }

    @ParameterizedTest
    @ValueSource(strings = {"return", "exit"})
    void vmThatUsedTheMainThreadExits(String ending) throws Exception {
        ProbeRun run = runProbe(List.of(), "quenta.testing.ExecutorExitProbe", ending);
        assertEquals(0, run.exitValue(), run.output());
        assertTrue(run.output().contains("main thread work ran: true"), run.output());
    }

    @Test
    void unloadOnAnotherThreadDuringCallbacksLeavesThemAValidTargetOrNone() throws Exception {
        ProbeRun run = runProbe(List.of("-Xcheck:jni"), "quenta.testing.UnloadRaceProbe");
        assertEquals(0, run.exitValue(), run.output());
        assertTrue(run.output().contains("deliveries done: 40"), run.output());
        // A delivery that read the target while it was being cleared calls Java with none.
        assertFalse(run.output().contains("Exception"), run.output());
    }

    @Test
    void fullHeapWhileACallbackConvertsItsArgumentsLeavesTheVmAndLaterCallbacks()
            throws Exception {
        ProbeRun run = runProbe(List.of("-Xmx64m"), "quenta.testing.FullHeapCallbackProbe");
        assertEquals(0, run.exitValue(), run.output());
        // The conversion did fail, and was reported as the handler's exception would be.
        assertTrue(run.output().contains("java.lang.OutOfMemoryError"), run.output());
        assertTrue(run.output().contains("long name arrived: false"), run.output());
        assertTrue(run.output().contains("delivered com.example.after-the-full-heap"),
                run.output());
    }
}
