/*
 * Runs a real demo server inside the test process and wraps the requests that tests repeat. The
 * server's run() occupies a thread of its own, which leaves the test thread free to make blocking
 * requests. Opening a window yields the id, token and revision that later calls put into paths,
 * headers and event bodies. The window's tree is fetched as JSON and searched depth first by
 * accessibility identifier, for a key to send events to or a value to check.
 */
#pragma once

// A running demo server and the requests most server tests make.
#include "platform/ui/web/Server.h"
#include "platform/ui/web/tests/DemoApp.h"
#include "platform/ui/web/tests/TestClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace platform::ui::web::testing {

using nlohmann::json;

// A server of the demo app on a free port, with its UI thread running.
class RunningServer {
public:
    explicit RunningServer(web::ServerOptions options = {}, web::WindowFactory factory = demo)
        : server_(withFreePort(options), std::move(factory)) {
        server_.start();
        // The thread holds `this`, so the object must stay where it is; the std::thread member and
        // the declared destructor leave it neither copyable nor movable.
        uiThread_ = std::thread([this] { server_.run(); });
    }
    ~RunningServer() {
        // stop() comes before join(), which waits for run() to return. Destroying a thread that
        // was not joined would end the process.
        server_.stop();
        uiThread_.join();
    }

    TestClient client() const { return TestClient(server_.port()); }
    int port() const { return server_.port(); }

    static std::unique_ptr<ui::Window> demo(ui::SizeClass sizeClass) {
        ui::WindowOptions options;
        options.horizontalSizeClass = sizeClass;
        return std::make_unique<ui::Window>(web::demo::makeDemoApp(), options);
    }

private:
    static web::ServerOptions withFreePort(web::ServerOptions options) {
        // Port 0 lets the system pick a free port and replaces whatever the caller set, so tests
        // must ask port() for the real one.
        options.port = 0;
        return options;
    }
    web::Server server_;
    std::thread uiThread_;
};

struct OpenWindow {
    std::string id;
    std::string token;
    uint64_t revision;
};

inline OpenWindow openWindow(TestClient& client, int width = 1024) {
    auto response = client.post("/api/windows", json{{"width", width}}.dump());
    EXPECT_EQ(response.status, 201) << response.body;
    json body = json::parse(response.body);
    return {body["id"], body["token"], body["revision"]};
}

inline Headers tokenHeader(const std::string& token) {
    return {{"X-Window-Token", token}};
}

inline json tree(TestClient& client, const OpenWindow& window) {
    auto response = client.get("/api/windows/" + window.id + "/tree", tokenHeader(window.token));
    EXPECT_EQ(response.status, 200);
    return json::parse(response.body);
}

// The key of the first element with this accessibility identifier.
inline std::string keyOf(const json& element, const std::string& identifier) {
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

// An empty result means either that nothing matched or that the value is empty. An empty value in
// one branch lets the search go on to its siblings.
inline std::string valueOf(const json& element, const std::string& identifier) {
    if (element["identifier"] == identifier) {
        return element["value"];
    }
    for (const auto& child : element["children"]) {
        if (auto value = valueOf(child, identifier); !value.empty()) {
            return value;
        }
    }
    return {};
}

} // namespace platform::ui::web::testing
