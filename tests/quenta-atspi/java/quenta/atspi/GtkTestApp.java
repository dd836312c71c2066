package quenta.atspi;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

// The GTK test window (a text field, a button that copies it into a label, a check box), whose
// report of what it did the tests read line by line.
final class GtkTestApp {
    private final Process process;
    private final BlockingQueue<String> lines = new LinkedBlockingQueue<>();
    private final int pid;

    GtkTestApp() throws IOException, InterruptedException {
        process = new ProcessBuilder(System.getProperty("quenta.atspi.testApp"))
                .redirectErrorStream(true)
                .start();
        Thread reader = new Thread(() -> {
            try (BufferedReader in = new BufferedReader(
                    new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8))) {
                for (String line; (line = in.readLine()) != null;) {
                    lines.put(line);
                }
            } catch (IOException | InterruptedException ignored) {
                // the app ended
            }
        });
        reader.setDaemon(true);
        reader.start();
        String ready = lineStartingWith("ready ");
        if (ready == null) {
            throw new IllegalStateException("the GTK test app did not come up");
        }
        pid = Integer.parseInt(ready.substring("ready ".length()));
    }

    int pid() {
        return pid;
    }

    // The next line that starts with prefix; null when the app says nothing for long (a guard
    // against hanging, not a measure).
    String lineStartingWith(String prefix) throws InterruptedException {
        for (String line; (line = lines.poll(20, TimeUnit.SECONDS)) != null;) {
            if (line.startsWith(prefix)) {
                return line;
            }
        }
        return null;
    }

    void close() throws InterruptedException {
        process.destroy();
        process.waitFor();
    }
}
