#pragma once

#include "platform/ui/web/WindowRegistry.h"

#include <chrono>
#include <memory>
#include <string>

namespace platform::ui::web {

struct ServerOptions {
    std::string host = "127.0.0.1"; // loopback unless told otherwise
    int port = 8080;                // 0 picks a free port
    std::string title = "App";      // the browser tab's title
    size_t maxWindows = 100;
    std::chrono::seconds idleTimeout{30 * 60};
    size_t maxBodyBytes = 64 * 1024; // chunked bodies too
    size_t maxTextBytes = 10000;
    std::chrono::milliseconds answerTimeout{10000};   // how long a request waits for the UI thread
    std::chrono::milliseconds requestDeadline{10000}; // for a request's header and body together
    std::chrono::milliseconds idleDeadline{5000}; // for a kept-alive connection between requests
    bool stopOnSignals = false;                   // SIGTERM and SIGINT stop the server gently
    std::chrono::milliseconds eventDelay{0};      // for tests: every event waits this long first
};

// Serves app windows to browsers over HTTP and WebSockets. Each browser window gets its own app
// window from the factory; everything the windows do runs on the thread that calls run(), while
// one I/O thread reads and answers every connection without ever waiting for one.
//
//   GET  /                         the page
//   GET  /assets/..., /licenses/... its script, style sheet and the licences of what it ships
//   GET  /api/health               a no-op answer (readiness checks, benchmarks)
//   POST /api/windows              {"width":390} -> {"id","token","revision","html"}
//   GET  /api/windows/ID           the window's current page content  (header X-Window-Token)
//   GET  /api/windows/ID/tree      the element tree as JSON          (header X-Window-Token)
//   POST /api/windows/ID/events    one user event -> what changed on the page (PageAnswer.h)
//   POST /api/windows/ID/close     releases the window
//   GET  /api/windows/ID/socket    a WebSocket for the window's events (see EventSocket)
class Server {
public:
    Server(ServerOptions options, WindowFactory factory);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds the address and starts answering; throws std::runtime_error when it cannot (a port
    // in use is never shared).
    void start();
    // "http://127.0.0.1:8080/"; the port is the real one after start().
    std::string url() const;
    int port() const;

    // Runs the UI thread on the calling thread until stop() has finished, then releases the
    // windows.
    void run();
    // From any thread: takes no new connections, answers what is in flight (for 2 s at most),
    // closes the rest, then ends run().
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::ui::web
