package quenta.bench;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.Arrays;
import java.util.Deque;
import quenta.Quenta;

/**
 * Reading AXTitle of the GTK test window's button through the bridge against a bare libatspi name
 * read from C (atspi-name-read) of the same button, the two taking turns in every round of one
 * run. Needs an accessibility session (accessibility-session) and QUENTA_DESKTOP=x11.
 */
public final class AtspiTitleBench {
    private static final int ROUNDS = 15;
    private static final int READS = 300;

    private AtspiTitleBench() {
    }

    private static final class Child implements AutoCloseable {
        final Process process;
        final BufferedReader out;
        final PrintWriter in;

        Child(String... command) throws IOException {
            process = new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.INHERIT)
                    .start();
            out = new BufferedReader(
                    new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8));
            in = new PrintWriter(process.getOutputStream(), true, StandardCharsets.UTF_8);
        }

        String line() throws IOException {
            String line = out.readLine();
            if (line == null) {
                throw new IllegalStateException(process.info().command().orElse("?") + " ended");
            }
            return line;
        }

        @Override
        public void close() {
            process.destroy();
            process.onExit().join();
        }
    }

    private static long attribute(Quenta q, long element, String name) {
        long key = q.CFStringCreateWithJavaString(name);
        long[] value = new long[1];
        int error = q.AXUIElementCopyAttributeValue(element, key, value);
        q.CFRelease(key);
        return error == 0 ? value[0] : 0;
    }

    private static long find(Quenta q, int pid, String identifier) throws InterruptedException {
        for (int attempt = 0; attempt < 400; ++attempt) { // the app joins the bus a little later
            Deque<Long> pending = new ArrayDeque<>();
            pending.add(q.AXUIElementCreateApplication(pid));
            while (!pending.isEmpty()) {
                long element = pending.poll();
                long id = attribute(q, element, "AXIdentifier");
                boolean match = id != 0 && identifier.equals(q.StringCreateWithCFStringRef(id));
                if (id != 0) {
                    q.CFRelease(id);
                }
                if (match) {
                    pending.forEach(q::CFRelease);
                    return element;
                }
                long children = attribute(q, element, "AXChildren");
                if (children != 0) {
                    for (long child : q.ArrayCopyFromCFArrayRef(children)) {
                        pending.add(child);
                    }
                    q.CFRelease(children);
                }
                q.CFRelease(element);
            }
            Thread.sleep(50);
        }
        throw new IllegalStateException(identifier + " never appeared in process " + pid);
    }

    private static double median(double[] rounds) {
        double[] sorted = rounds.clone();
        Arrays.sort(sorted);
        return sorted[sorted.length / 2];
    }

    public static void main(String[] args) throws Exception {
        Quenta q = new Quenta();
        try (Child app = new Child(System.getProperty("quenta.atspi.testApp"))) {
            int pid = Integer.parseInt(app.line().substring("ready ".length()));
            long button = find(q, pid, "ApplyButton");
            long title = q.CFStringCreateWithJavaString("AXTitle");
            long[] value = new long[1];
            double[] bridge = new double[ROUNDS];
            double[] bare = new double[ROUNDS];
            try (Child reader = new Child(System.getProperty("quenta.atspi.nameReader"),
                    Integer.toString(pid), "ApplyButton")) {
                reader.line(); // ready
                for (int round = -1; round < ROUNDS; ++round) { // round -1 warms both up
                    long start = System.nanoTime();
                    for (int i = 0; i < READS; ++i) {
                        if (q.AXUIElementCopyAttributeValue(button, title, value) != 0) {
                            throw new IllegalStateException("AXTitle could not be read");
                        }
                        q.CFRelease(value[0]);
                    }
                    double bridgeNanos = (System.nanoTime() - start) / (double) READS;
                    reader.in.println(READS);
                    double bareNanos = Double.parseDouble(reader.line());
                    if (round >= 0) {
                        bridge[round] = bridgeNanos;
                        bare[round] = bareNanos;
                    }
                }
            }
            q.CFRelease(title);
            q.CFRelease(button);
            String load = Files.readString(Path.of("/proc/loadavg")).trim();
            System.out.printf("%nAXTitle read, median of %d rounds of %d reads (load %s):%n",
                    ROUNDS, READS, load);
            System.out.printf("through quenta.Quenta  %8.1f us per read%n", median(bridge) / 1000);
            System.out.printf("bare libatspi from C   %8.1f us per read%n", median(bare) / 1000);
            System.out.printf("ratio                  %8.2f  (goal at most 3)%n",
                    median(bridge) / median(bare));
        }
    }
}
