// The web host under load and abuse on loopback, each figure beside a baseline from the same run:
// a normal client among slow and idle ones, 200 clients sending events at once, and a huge
// chunked body.
#include "platform/ui/web/Server.h"
#include "platform/ui/web/tests/DemoApp.h"
#include "platform/ui/web/tests/TestClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ui = platform::ui;
namespace web = platform::ui::web;
using namespace web::testing;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int slowClients = 32;
constexpr int idleClients = 32;
constexpr int normalRequests = 500;
constexpr int eventClients = 200;
constexpr int eventsPerClient = 50;
// 256 << 20 is 268,435,456 bytes, sent below as 4096 chunks of 65,536.
constexpr size_t hugeBodyBytes = 256u << 20;

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Picks a value by rank from a sorted copy: with 500 values, 0.99 gives index 495, and 1.0 would
// give 500, which the cap turns into 499, the maximum. The list must hold at least one value.
double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()))];
}

// Reads this process's resident memory from Linux's /proc. Server and clients share the process,
// so the figure covers both. Returns -1 if the line is not there.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            // Skips the six characters of the label; stol then passes over the blanks and stops at
            // the unit.
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void require(bool condition, const std::string& what) {
    if (!condition) {
        std::cerr << "load benchmark: " << what << '\n';
        std::exit(1);
    }
}

// Returns a copy, so the tree may be a temporary, and an empty string when nothing matches. A
// match whose key is empty counts as not found, and the search goes on.
std::string keyOf(const json& element, const std::string& identifier) {
    if (element["identifier"] == identifier) {
        return element["key"];
    }
    for (const auto& child : element["children"]) {
        if (auto key = keyOf(child, identifier); !key.empty()) {
            return key;
        }
    }
    return {};
}

// Latencies of `count` health requests from one kept-alive client.
std::vector<double> normalLatencies(int port, int count) {
    TestClient client(port);
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        auto start = Clock::now();
        require(client.get("/api/health").status == 200, "a normal request failed");
        times.push_back(milliseconds(Clock::now() - start));
    }
    return times;
}

void slowAndIdleClients(int port) {
    // Measured before the extra connections open, so the later figures have an undisturbed run to
    // compare with.
    auto baseline = normalLatencies(port, normalRequests);
    // These lists hold the connections open until the function returns, past the loaded
    // measurement.
    std::vector<std::unique_ptr<TestConnection>> slow;
    std::vector<std::unique_ptr<TestConnection>> idle;
    for (int i = 0; i < slowClients; ++i) {
        slow.push_back(std::make_unique<TestConnection>(port));
        // The header stops in the middle of a field with no closing blank line, so the server is
        // left with an unfinished request.
        slow.back()->send("GET /api/health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nX-Slow: ");
        idle.push_back(std::make_unique<TestConnection>(port));
        idle.back()->send(rawRequest(port, "GET", "/api/health", {}));
        // An idle client completes one request first, so it then rests as an established
        // connection with nothing pending.
        require(idle.back()->readResponse().status == 200, "an idle client's first request failed");
    }
    // Atomic because this thread clears it while the trickling thread reads it.
    std::atomic<bool> trickling = true;
    std::thread trickle([&] {
        while (trickling) {
            for (auto& connection : slow) {
                // Each round adds one byte to every unfinished header, about five times a second.
                connection->send("a");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    auto loaded = normalLatencies(port, normalRequests);
    trickling = false;
    // The thread uses slow and trickling by reference, so it must end before they go out of scope.
    // The wait can last one pause of 200 ms.
    trickle.join();
    std::cout << "normal client beside " << slowClients << " trickling and " << idleClients
              << " idle connections, " << normalRequests << " requests:\n"
              << "  p99 " << percentile(loaded, 0.99) << " ms (alone: p99 "
              << percentile(baseline, 0.99) << " ms), max " << percentile(loaded, 1.0) << " ms\n";
}

void manyClientsSendingEvents(int port) {
    std::vector<double> times;
    std::mutex timesMutex;
    std::atomic<int> failures = 0;
    std::vector<std::thread> clients;
    // Starts before the threads do, so the events per second also pay for opening the windows and
    // fetching their trees.
    auto start = Clock::now();
    for (int c = 0; c < eventClients; ++c) {
        clients.emplace_back([&, c] {
            TestClient client(port);
            auto opened = client.post("/api/windows", R"({"width":1024})");
            if (opened.status != 201) {
                // A client that fails leaves without handing in its times; the check after the
                // joins then ends the whole run.
                ++failures;
                return;
            }
            json window = json::parse(opened.body);
            Headers token{{"X-Window-Token", window["token"].get<std::string>()}};
            std::string base = "/api/windows/" + window["id"].get<std::string>();
            std::string field =
                keyOf(json::parse(client.get(base + "/tree", token).body)["tree"], "Discount");
            uint64_t revision = window["revision"];
            std::vector<double> mine;
            for (int i = 0; i < eventsPerClient; ++i) {
                // The text stays between 0 and 99 and differs from one event to the next: client
                // 199 sends 48 as its last, from (199 + 49) % 100.
                json body = {{"revision", revision},
                             {"action", "setText"},
                             {"key", field},
                             {"text", std::to_string((c + i) % 100)}};
                auto sent = Clock::now();
                auto response = client.post(base + "/events", body.dump(), token);
                mine.push_back(milliseconds(Clock::now() - sent));
                if (response.status != 200) {
                    ++failures;
                    return;
                }
                // The next event must carry the revision this answer returned, so a client sends
                // its events strictly in turn.
                revision = json::parse(response.body)["revision"];
            }
            // Each client collects its own times and merges them once at the end, so waiting for
            // the lock never falls between its events.
            std::lock_guard lock(timesMutex);
            times.insert(times.end(), mine.begin(), mine.end());
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    double seconds = milliseconds(Clock::now() - start) / 1000;
    // Comes before the percentiles: without failures there are 200 x 50 = 10,000 times, so the
    // list cannot be empty.
    require(failures == 0, std::to_string(failures.load()) + " clients failed");
    std::cout << eventClients << " clients x " << eventsPerClient << " events:\n"
              << "  event p50 " << percentile(times, 0.5) << " ms, p99 " << percentile(times, 0.99)
              << " ms, max " << percentile(times, 1.0) << " ms; " << times.size() / seconds
              << " events/s\n";
}

void hugeChunkedBody(int port) {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    require(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "connect");
    long before = residentKilobytes();
    auto start = Clock::now();
    // The body is sent from a second thread so that this one can read an answer that arrives
    // before the body is complete.
    std::thread writer([socket, port] {
        std::string header =
            "POST /api/windows HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
            "\r\nTransfer-Encoding: chunked\r\n\r\n";
        // MSG_NOSIGNAL makes sending to a closed connection return an error instead of raising
        // SIGPIPE, which would end the process.
        send(socket, header.data(), header.size(), MSG_NOSIGNAL);
        // Chunk sizes are written in hexadecimal, so "10000" announces the 0x10000 = 65,536 bytes
        // that follow.
        std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
        for (size_t sent = 0; sent < hugeBodyBytes; sent += 0x10000) {
            if (send(socket, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) {
                return; // refused and closed
            }
        }
        send(socket, "0\r\n\r\n", 5, MSG_NOSIGNAL);
    });
    std::string answer;
    char buffer[4096];
    // Reads until the blank line that ends the answer's headers; an answer may arrive in several
    // pieces, so the search runs over all of it so far.
    while (answer.find("\r\n\r\n") == std::string::npos) {
        ssize_t count = recv(socket, buffer, sizeof buffer, 0);
        // recv gives 0 when the server closes and -1 on an error; either one before the full
        // headers ends the run.
        require(count > 0, "no answer to the huge body");
        answer.append(buffer, static_cast<size_t>(count));
    }
    double refusedAfter = milliseconds(Clock::now() - start);
    // Taken while the connection is still open, so whatever the server holds for it is counted.
    long after = residentKilobytes();
    // Shutting down makes a blocked send in the writer return, so the join cannot hang. The
    // descriptor is closed only after the join, or the writer could send to a reused number.
    shutdown(socket, SHUT_RDWR);
    writer.join();
    close(socket);
    std::cout << "256 MiB chunked body: answered \"" << answer.substr(0, answer.find("\r\n"))
              << "\" after " << refusedAfter << " ms; resident memory grew " << (after - before)
              << " KiB\n";
}

} // namespace

int main() {
    web::ServerOptions options;
    options.port = 0;
    // Clients do not close their windows, so all 200 can be open at once; the limit of 210 leaves
    // room for them.
    options.maxWindows = eventClients + 10;
    // Builds a separate demo app for every window, so clients do not share one view tree.
    web::Server server(options, [](ui::SizeClass sizeClass) {
        ui::WindowOptions windowOptions;
        windowOptions.horizontalSizeClass = sizeClass;
        return std::make_unique<ui::Window>(web::demo::makeDemoApp(), windowOptions);
    });
    server.start();
    std::thread uiThread([&server] { server.run(); });

    // The scenarios run one after another, so none is timed while another is sending its load.
    slowAndIdleClients(server.port());
    manyClientsSendingEvents(server.port());
    hugeChunkedBody(server.port());

    // Ends run() on the other thread; joining first would wait forever.
    server.stop();
    uiThread.join();
}
