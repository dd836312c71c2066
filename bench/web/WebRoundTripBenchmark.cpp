// What a user event costs over loopback HTTP and over the window's WebSocket (send, perform,
// settle, render, answer) against a request the same server answers without touching the UI
// thread; and what open windows weigh.
#include "platform/ui/web/Server.h"
#include "platform/ui/web/tests/DemoApp.h"
#include "platform/ui/web/tests/TestClient.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace ui = platform::ui;
namespace web = platform::ui::web;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Rounds run untimed through all three paths before sampling, so that what only the first requests
// cost stays out of the medians.
constexpr int warmUp = 200;
constexpr int samples = 3000;
// Also the basis of the server's window limit and the divisor for the memory per window.
constexpr int measuredWindows = 100;

// Reads this process's resident set size from the Linux proc file. Returns -1 when no VmRSS line
// turns up, which includes a file that cannot be opened, because the loop then ends at once.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            // The prefix is six characters long. stol skips the blanks after it and stops before
            // the unit, so "VmRSS:   5120 kB" gives 5120.
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Takes the vector by value, so sorting leaves the caller's samples in the order they were taken.
// It must not be empty. For an even count this is the upper of the two middle values: 3000 samples
// give index 1500.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Searches depth first, a parent before its children, and returns the key of the first match. An
// empty string means "not found" and sends the search on to the next sibling. Each visited element
// must have "identifier" and "children", since operator[] on a const json does not allow a missing
// key.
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

template <class Request>
double microseconds(Request request) {
    // The steady clock never jumps back, so a difference cannot turn negative. The time covers the
    // entire callable, including the client's own building and parsing of JSON.
    auto start = Clock::now();
    request();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

} // namespace

int main() {
    web::ServerOptions options;
    // Port 0 leaves the choice to the system, so the client asks server.port() after the start.
    options.port = 0;
    // The window that takes the events counts beside the measured ones: 101 in total, below the
    // limit of 110.
    options.maxWindows = measuredWindows + 10;
    web::Server server(options, [](ui::SizeClass sizeClass) {
        ui::WindowOptions windowOptions;
        windowOptions.horizontalSizeClass = sizeClass;
        return std::make_unique<ui::Window>(web::demo::makeDemoApp(), windowOptions);
    });
    server.start();
    // run() keeps this thread busy while main plays the client. The thread uses the server by
    // reference, so it must be joined before main returns.
    std::thread uiThread([&server] { server.run(); });

    web::testing::TestClient client(server.port());
    json window = json::parse(client.post("/api/windows", R"({"width":1024})").body);
    web::testing::Headers token{{"X-Window-Token", window["token"].get<std::string>()}};
    std::string base = "/api/windows/" + window["id"].get<std::string>();
    json tree = json::parse(client.get(base + "/tree", token).body);
    std::string field = keyOf(tree["tree"], "Discount");
    // Shared by both event paths: each event sends the last known revision and stores the one from
    // its answer. Events must therefore run strictly one after another.
    uint64_t revision = tree["revision"];

    web::testing::TestSocket socket(server.port(), base + "/socket", token);

    // Each event types a different discount, so every round trip changes and redraws the window.
    auto typed = [&](int i) {
        return json{{"revision", revision},
                    {"action", "setText"},
                    {"key", field},
                    {"text", std::to_string(i % 100)}};
    };
    auto socketEvent = [&](int i) {
        // The socket has no HTTP status line, so the status comes inside the JSON and the new
        // revision one level deeper, under "body".
        json answer = json::parse(socket.exchange(typed(i).dump()));
        if (answer["status"] != 200) {
            std::cerr << "event refused on the socket: " << answer.dump() << '\n';
            std::exit(1);
        }
        revision = answer["body"]["revision"];
    };
    auto event = [&](int i) {
        json body = typed(i);
        auto response = client.post(base + "/events", body.dump(), token);
        if (response.status != 200) {
            std::cerr << "event refused (" << response.status << "): " << response.body << '\n';
            std::exit(1);
        }
        revision = json::parse(response.body)["revision"];
    };
    // The baseline request needs no token and leaves the revision alone, so it can run between
    // events without disturbing them.
    auto noOp = [&] {
        if (client.get("/api/health").status != 200) {
            std::cerr << "no-op request failed\n";
            std::exit(1);
        }
    };

    for (int i = 0; i < warmUp; ++i) {
        event(i);
        socketEvent(i + 1);
        noOp();
    }
    std::vector<double> eventTimes;
    std::vector<double> socketTimes;
    std::vector<double> noOpTimes;
    for (int i = 0; i < samples; ++i) { // interleaved, so drift hits all alike
        eventTimes.push_back(microseconds([&] { event(i); }));
        socketTimes.push_back(microseconds([&] { socketEvent(i + 1); }));
        noOpTimes.push_back(microseconds(noOp));
    }
    double eventMedian = median(eventTimes);
    double socketMedian = median(socketTimes);
    double noOpMedian = median(noOpTimes);
    std::cout << "web host, " << samples << " samples each, loopback\n"
              << "  event round trip over HTTP (setText, settle, render): median " << eventMedian
              << " us\n"
              << "  event round trip over the WebSocket:                 median " << socketMedian
              << " us\n"
              << "  no-op request (GET /api/health):                     median " << noOpMedian
              << " us\n"
              << "  ratio HTTP event / no-op: " << eventMedian / noOpMedian
              << ", WebSocket event / no-op: " << socketMedian / noOpMedian << "\n";

    // Read after the timed part, so the first window, the connections and the sample vectors are
    // already in the baseline.
    long before = residentKilobytes();
    // No window is closed in this loop, so all of them are still open at the second reading. A
    // refusal ends the run, because the division below counts on the full number.
    for (int i = 0; i < measuredWindows; ++i) {
        if (client.post("/api/windows", R"({"width":1024})").status != 201) {
            std::cerr << "window " << i << " refused\n";
            std::exit(1);
        }
    }
    long after = residentKilobytes();
    // The share per window is an integer division: 5150 KiB over 100 windows prints 51.
    std::cout << "  memory of " << measuredWindows << " more open windows: " << (after - before)
              << " KiB resident (" << (after - before) / measuredWindows << " KiB each)\n";

    // join waits until run() returns, so the stop has to come first.
    server.stop();
    uiThread.join();
}
