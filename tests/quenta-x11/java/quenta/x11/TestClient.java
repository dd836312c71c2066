package quenta.x11;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.ArrayBlockingQueue;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.TimeUnit;

// The desktop tests' X client (a red window with a blue inset on the main display, a green one on
// the left display), whose report of the events it receives the tests read line by line.
final class TestClient implements AutoCloseable {
    private final Process process;
    private final BlockingQueue<String> lines = new ArrayBlockingQueue<>(1000);

    TestClient() throws IOException, InterruptedException {
        process = new ProcessBuilder(System.getProperty("quenta.x11.testClient"),
                "quenta-red:200x100+1300+100:ff0000:50x25+100+50:0000ff",
                "quenta-green:100x100+100+100:00ff00")
                .redirectErrorStream(true)
                .start();
        Thread reader = new Thread(() -> {
            try (BufferedReader in = new BufferedReader(
                    new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8))) {
                for (String line; (line = in.readLine()) != null;) {
                    lines.put(line);
                }
            } catch (IOException | InterruptedException ignored) {
                // the client ended
            }
        });
        reader.setDaemon(true);
        reader.start();
        if (!"ready".equals(nextLine())) {
            throw new IllegalStateException("the X test client did not come up");
        }
    }

    long pid() {
        return process.pid();
    }

    // The next line; null when the client says nothing for long (a guard against hanging).
    String nextLine() throws InterruptedException {
        return lines.poll(20, TimeUnit.SECONDS);
    }

    String lineStartingWith(String prefix) throws InterruptedException {
        for (String line; (line = nextLine()) != null;) {
            if (line.startsWith(prefix)) {
                return line;
            }
        }
        return null;
    }

    @Override
    public void close() {
        process.destroy();
    }
}
