package quenta.atspi.web;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;

// The configurator served on a free port and shown in Chromium with renderer accessibility on,
// both stopped and their files removed by close().
final class ConfiguratorInChromium {
    private static final String ADDRESS_LINE = "Velmorator is serving on ";

    private final Path folder;
    private final Process server;
    private final Process browser;

    ConfiguratorInChromium() throws Exception {
        folder = Files.createTempDirectory("quenta-configurator-");
        server = new ProcessBuilder(System.getProperty("quenta.atspi.velmora"), "serve", "--port",
                "0", "--store", folder.resolve("store.sqlite").toString())
                .redirectErrorStream(true)
                .start();
        String url = address();
        browser = new ProcessBuilder("chromium", "--no-sandbox", "--force-renderer-accessibility",
                "--no-first-run", "--disable-gpu", "--window-size=1024,768",
                "--user-data-dir=" + folder.resolve("profile"), url)
                .redirectErrorStream(true)
                .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                .start();
    }

    // The server says where it listens on a line of its own; the rest of what it says is drained.
    private String address() throws Exception {
        CompletableFuture<String> found = new CompletableFuture<>();
        Thread reader = new Thread(() -> {
            try (BufferedReader in = new BufferedReader(
                    new InputStreamReader(server.getInputStream(), StandardCharsets.UTF_8))) {
                for (String line; (line = in.readLine()) != null;) {
                    if (line.startsWith(ADDRESS_LINE)) {
                        found.complete(line.substring(ADDRESS_LINE.length()));
                    }
                }
            } catch (IOException ignored) {
                // the server ended
            }
            found.completeExceptionally(new IllegalStateException("velmora did not serve"));
        });
        reader.setDaemon(true);
        reader.start();
        return found.get(20, TimeUnit.SECONDS);
    }

    int browserPid() {
        return (int) browser.pid();
    }

    void close() throws IOException, InterruptedException {
        for (Process process : new Process[] {browser, server}) {
            process.destroy();
            process.waitFor();
        }
        try (Stream<Path> files = Files.walk(folder)) {
            files.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
        }
    }
}
