package sample.guitest;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;

// One of our web apps served on a free port and shown in a browser window of its own, with the
// browser's accessibility on. close() stops both.
final class WebApp implements AutoCloseable {
    private final Process server;
    private final Process browser;
    private final String url;

    // server: the app's executable, started as "server serve --port 0"; profile: an empty folder
    // for the browser's settings.
    WebApp(Path server, Path profile) throws IOException {
        this.server = new ProcessBuilder(server.toString(), "serve", "--port", "0")
                .redirectErrorStream(true)
                .start();
        try {
            url = addressOf(server, this.server);
            browser = new ProcessBuilder(List.of("chromium", "--no-sandbox",
                    "--force-renderer-accessibility", "--no-first-run", "--disable-gpu",
                    "--user-data-dir=" + profile, "--window-position=0,0",
                    "--window-size=1024,768", url))
                    .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                    .redirectError(ProcessBuilder.Redirect.DISCARD)
                    .start();
        } catch (IOException failure) {
            this.server.destroy();
            throw failure;
        }
    }

    String url() {
        return url;
    }

    int browserPid() {
        return (int) browser.pid();
    }

    // The server says where it listens on one of its first lines; what it says later is read
    // and dropped, so that it never blocks on a full pipe.
    private static String addressOf(Path program, Process server) throws IOException {
        BufferedReader lines = new BufferedReader(
                new InputStreamReader(server.getInputStream(), StandardCharsets.UTF_8));
        for (String line; (line = lines.readLine()) != null;) {
            int start = line.indexOf("http://");
            if (start >= 0) {
                Thread drain = new Thread(() -> drain(lines));
                drain.setDaemon(true);
                drain.start();
                return line.substring(start).trim();
            }
        }
        server.destroy();
        throw new IOException(program + " serve ended without saying where it listens");
    }

    private static void drain(BufferedReader lines) {
        try {
            while (lines.readLine() != null) {
                // dropped
            }
        } catch (IOException ended) {
            // the server went away
        }
    }

    // The browser's helper processes outlive it for a moment and still write into its profile, so
    // each is waited for, not only the browser.
    @Override
    public void close() {
        for (Process process : new Process[] {browser, server}) {
            List<ProcessHandle> family = new ArrayList<>(process.descendants().toList());
            family.add(process.toHandle());
            family.forEach(ProcessHandle::destroy);
            for (ProcessHandle member : family) {
                try {
                    member.onExit().get(Bound.PATIENCE.toSeconds(), TimeUnit.SECONDS);
                } catch (InterruptedException interrupted) {
                    Thread.currentThread().interrupt();
                    return;
                } catch (ExecutionException | TimeoutException stuck) {
                    member.destroyForcibly();
                }
            }
        }
    }
}
