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
    size_t maxBodyBytes = 64 * 1024;
    size_t maxTextBytes = 10000;
    int httpThreads = 8;
    std::chrono::milliseconds answerTimeout{10000}; // how long a request waits for the UI thread
};

// Serves app windows to browsers over HTTP. Each browser window gets its own app window from the
// factory; everything the windows do runs on the thread that calls run(), while the HTTP threads
// only read requests, queue work and wait for the answer.
//
//   GET  /                         the page
//   GET  /assets/..., /licenses/... its script, style sheet and the licences of what it ships
//   GET  /api/health               a no-op answer (readiness checks, benchmarks)
//   POST /api/windows              {"width":390} -> {"id","token","revision","html"}
//   GET  /api/windows/ID           the window's current page content  (header X-Window-Token)
//   GET  /api/windows/ID/tree      the element tree as JSON          (header X-Window-Token)
//   POST /api/windows/ID/events    one user event -> the settled page content
//   POST /api/windows/ID/close     releases the window
class Server {
public:
    Server(ServerOptions options, WindowFactory factory);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds the address and starts answering HTTP; throws std::runtime_error when it cannot.
    void start();
    // "http://127.0.0.1:8080/"; the port is the real one after start().
    std::string url() const;
    int port() const;

    // Runs the UI thread on the calling thread until stop().
    void run();
    // From any thread: ends run() and stops answering HTTP.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::ui::web
