// The web host's connections under clients that are slow, idle, oversized, malformed, pipelined or
// on a WebSocket, and its start and stop.
#include "platform/ui/web/EventSocket.h"
#include "platform/ui/web/tests/ServerFixture.h"

#include <atomic>
#include <csignal>
#include <future>
#include <gtest/gtest.h>

namespace web = platform::ui::web;
using nlohmann::json;

namespace {

using namespace web::testing;

const std::string eventProtocol = web::EventSocket::protocol;

// Frames data as one HTTP chunk with its length in hexadecimal: 3000 bytes start with "bb8". Empty
// data gives "0" and a blank line, which ends a chunked body.
std::string chunk(const std::string& data) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx", data.size());
    return std::string(size) + "\r\n" + data + "\r\n";
}

// Holds 64 connections open, half stuck in a header and half idle after an answer, and checks that
// a normal client is still served. The short deadlines keep the wait for the server's closes
// brief.
TEST(Connections, SlowAndIdleClientsDoNotHoldUpANormalOne) {
    RunningServer server({.requestDeadline = std::chrono::milliseconds(1500),
                          .idleDeadline = std::chrono::milliseconds(500)});
    int port = server.port();
    std::vector<std::unique_ptr<TestConnection>> slow;
    std::vector<std::unique_ptr<TestConnection>> idle;
    for (int i = 0; i < 32; ++i) {
        slow.push_back(std::make_unique<TestConnection>(port));
        // The header block is left open in the middle of a field, so this request never becomes
        // complete.
        slow.back()->send("GET /api/health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nX-Slow: ");
        idle.push_back(std::make_unique<TestConnection>(port));
        idle.back()->send(rawRequest(port, "GET", "/api/health", {}));
        // Reading the answer puts the connection in its kept-alive state, where the idle deadline
        // applies instead of the request deadline. A failed assertion returns here, before the
        // trickle thread exists, so no thread is left unjoined.
        ASSERT_EQ(idle.back()->readResponse().status, 200);
    }
    // Each slow client keeps adding a byte, as a trickle that would restart a per-read timeout.
    std::atomic<bool> trickling = true;
    std::thread trickle([&] {
        while (trickling) {
            for (auto& connection : slow) {
                connection->send("a");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    auto client = server.client();
    OpenWindow window = openWindow(client);
    EXPECT_EQ(client.get("/api/health").status, 200);
    EXPECT_EQ(tree(client, window)["revision"], window.revision);

    // The deadlines end both kinds in the end: a request does not outlive its deadline however
    // it trickles, and a kept-alive connection does not sit idle for ever.
    EXPECT_TRUE(slow.front()->closedByServer());
    trickling = false;
    trickle.join();
    EXPECT_TRUE(idle.front()->closedByServer());
}

// Sends each bad request on a connection of its own and expects the right status, a JSON body with
// an "error" member, and then a close.
TEST(Connections, RefusesMalformedAndOversizedRequestsAndCloses) {
    RunningServer server({.maxBodyBytes = 4096});
    int port = server.port();
    // 5000 bytes is over the 4096 set above. In the chunked case two chunks of 3000 each fit on
    // their own but total 6000, and no final chunk follows, so the server has to count as it
    // reads.
    std::string over(5000, 'x');
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    std::vector<Case> cases = {
        {"two Content-Length headers",
         rawRequest(port, "POST", "/api/windows",
                    {{"Content-Length", "2"}, {"Content-Length", "2"}}, "{}"),
         400},
        {"two Host headers",
         rawRequest(port, "GET", "/api/health",
                    {{"Host", "127.0.0.1:" + std::to_string(port)}, {"Host", "evil.example"}}),
         400},
        {"two Origin headers",
         rawRequest(port, "GET", "/api/health",
                    {{"Origin", "http://127.0.0.1:" + std::to_string(port)},
                     {"Origin", "http://evil.example"}}),
         400},
        {"a POST without a length",
         "POST /api/windows HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n", 411},
        {"a Content-Length over the limit",
         rawRequest(port, "POST", "/api/windows", {{"Content-Length", std::to_string(over.size())}},
                    over),
         413},
        {"a chunked body over the limit, refused before it ends",
         rawRequest(port, "POST", "/api/windows", {{"Transfer-Encoding", "chunked"}},
                    chunk(over.substr(0, 3000)) + chunk(over.substr(0, 3000))),
         413},
        {"too many header fields",
         [&] {
             // Many small fields, about 1.5 KB together, so that their number is what gets refused
             // and not their size; the next case does the reverse with one field of 20000 bytes.
             Headers many;
             for (int i = 0; i < 100; ++i) {
                 many.emplace_back("X-Field-" + std::to_string(i), "1");
             }
             return rawRequest(port, "GET", "/api/health", many);
         }(),
         431},
        {"headers too large",
         rawRequest(port, "GET", "/api/health", {{"X-Big", std::string(20000, 'b')}}), 431},
        {"a malformed request line", "GET /api/health HTTP/9\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        TestConnection connection(port);
        connection.send(c.request);
        Response response = connection.readResponse();
        EXPECT_EQ(response.status, c.status) << c.what << ": " << response.body;
        // With exceptions turned off, bad JSON yields a discarded value that is not an object, so
        // the check below fails with the case's name instead of throwing.
        auto reason = json::parse(response.body, nullptr, false);
        EXPECT_TRUE(reason.is_object() && reason.contains("error"))
            << c.what << ": " << response.body;
        EXPECT_TRUE(connection.closedByServer()) << c.what;
    }
    // A chunked body within the limit is read whole.
    TestConnection connection(port);
    // The 13 bytes of JSON are split 9 and 4 across two chunks, so the body parses only if the
    // server joins them. The empty chunk marks the end.
    connection.send(rawRequest(port, "POST", "/api/windows", {{"Transfer-Encoding", "chunked"}},
                               chunk(R"({"width":)") + chunk("390}") + chunk("")));
    EXPECT_EQ(connection.readResponse().status, 201);
}

// All four requests go out in one write before any answer is read. Neighbouring answers differ in
// status, so a swap shows up, and the 404 in the middle must not end the connection.
TEST(Connections, AnswersPipelinedRequestsInOrder) {
    RunningServer server;
    int port = server.port();
    TestConnection connection(port);
    connection.send(
        rawRequest(port, "GET", "/api/health", {}) +
        rawRequest(port, "GET", "/assets/missing.js", {}) +
        rawRequest(port, "POST", "/api/windows", {{"Content-Length", "13"}}, R"({"width":390})") +
        rawRequest(port, "GET", "/", {}));
    EXPECT_EQ(connection.readResponse().status, 200);
    EXPECT_EQ(connection.readResponse().status, 404);
    // Opening a window has to wait for the UI thread, which gives the page request behind it a
    // chance to overtake if order were not kept.
    EXPECT_EQ(connection.readResponse().status, 201);
    Response page = connection.readResponse();
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.header("Content-Type").find("text/html"), std::string::npos);
}

TEST(Connections, AClientThatWaitsForContinueGetsIt) {
    RunningServer server;
    int port = server.port();
    TestConnection connection(port);
    // Announces 13 bytes but holds them back; the body goes out only after the interim 100 has
    // been read, and the final 201 follows on the same connection.
    connection.send(rawRequest(port, "POST", "/api/windows",
                               {{"Content-Length", "13"}, {"Expect", "100-continue"}}));
    EXPECT_EQ(connection.readResponse().status, 100);
    connection.send(R"({"width":390})");
    EXPECT_EQ(connection.readResponse().status, 201);
}

TEST(Connections, AWindowsEventsTravelOverItsWebSocket) {
    RunningServer server;
    int port = server.port();
    auto client = server.client();
    OpenWindow window = openWindow(client);
    // Opened only for its token, which is valid for this window but must not open the first
    // window's socket.
    OpenWindow other = openWindow(client);
    std::string path = "/api/windows/" + window.id + "/socket";
    std::string origin = "http://127.0.0.1:" + std::to_string(port);

    // As a browser opens it: the token as a subprotocol, an Origin of this server.
    TestSocket socket(port, path, {{"Origin", origin}}, {eventProtocol, "token." + window.token});
    // The server picks the event protocol out of the two offered, not the entry that carries the
    // token.
    EXPECT_EQ(socket.chosenProtocol(), eventProtocol);
    std::string discountButton = keyOf(tree(client, window)["tree"], "DiscountButton");
    // Names the revision it was made against. The first send moves the window past that revision,
    // so the same message sent again is stale and gets 409.
    json tap = {{"revision", window.revision}, {"action", "tap"}, {"key", discountButton}};
    json answer = json::parse(socket.exchange(tap.dump()));
    ASSERT_EQ(answer["status"], 200) << answer;
    EXPECT_GT(answer["body"]["revision"].get<uint64_t>(), window.revision);
    EXPECT_EQ(valueOf(tree(client, window)["tree"], "Discount"), "5");
    // The refusals of the HTTP endpoint, in the same order as the events.
    EXPECT_EQ(json::parse(socket.exchange(tap.dump()))["status"], 409);
    // Text that is not JSON is answered with 400. Together with the repeated tap it must leave the
    // discount at "5", where a second applied tap would have made it "10".
    EXPECT_EQ(json::parse(socket.exchange("{tap"))["status"], 400);
    EXPECT_EQ(valueOf(tree(client, window)["tree"], "Discount"), "5");

    // Tools may send the token as a header.
    TestSocket tool(port, path, {{"X-Window-Token", window.token}});
    // The 409 for the stale tap shows that the handshake was accepted without an Origin or a
    // subprotocol: the message reached the window's revision check.
    EXPECT_EQ(json::parse(tool.exchange(tap.dump()))["status"], 409);

    struct Refused {
        const char* what;
        Headers headers;
        std::vector<std::string> protocols;
    };
    // Each entry spoils one part of the handshake. The refusal comes before any message is
    // exchanged, so it surfaces as an exception from the TestSocket constructor.
    for (const auto& refused : std::vector<Refused>{
             {"no token", {{"Origin", origin}}, {eventProtocol}},
             {"another window's token",
              {{"Origin", origin}},
              {eventProtocol, "token." + other.token}},
             {"a foreign Origin",
              {{"Origin", "http://evil.example"}},
              {eventProtocol, "token." + window.token}},
             {"a foreign Host",
              {{"Host", "evil.example"}},
              {eventProtocol, "token." + window.token}},
         }) {
        EXPECT_THROW(TestSocket(port, path, refused.headers, refused.protocols),
                     boost::system::system_error)
            << refused.what;
    }
}

// The second server asks for the exact port the first one holds, so start() has to throw from its
// bind step. The first must go on answering afterwards.
TEST(Connections, ABusyPortIsNeverShared) {
    RunningServer first;
    web::ServerOptions options;
    options.port = first.port();
    web::Server second(options, RunningServer::demo);
    try {
        second.start();
        FAIL() << "a second server started on a port in use";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("address already in use"), std::string::npos)
            << error.what();
    }
    auto client = first.client();
    EXPECT_EQ(client.get("/api/health").status, 200);
}

TEST(Connections, SigtermAnswersTheRequestInFlightThenStops) {
    // The window factory holds the UI thread until the test lets it go, so a request is in flight
    // for certain when the signal comes.
    std::promise<void> entered;
    // These promises and the flag are declared before the server, whose factory refers to them, so
    // they are destroyed after it.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> first = true;
    web::ServerOptions options;
    options.port = 0;
    options.stopOnSignals = true;
    web::Server server(options, [&](platform::ui::SizeClass sizeClass) {
        // Only the first window blocks. A promise can be set once, so a second pass through this
        // branch would throw.
        if (first.exchange(false)) {
            entered.set_value();
            released.wait();
        }
        return RunningServer::demo(sizeClass);
    });
    // Registers the signal handler as well; without it the SIGTERM below would end the test
    // process itself.
    server.start();
    std::thread uiThread([&] { server.run(); });
    int port = server.port();

    std::promise<Response> answered;
    std::thread client([&] {
        TestClient inFlight(port);
        answered.set_value(inFlight.post("/api/windows", R"({"width":390})"));
    });
    // From here the request is inside the factory on the UI thread, so the signal cannot come too
    // early.
    entered.get_future().wait();
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    // New connections are refused once the signal is heard.
    for (bool refused = false; !refused;) {
        try {
            TestConnection probe(port);
        } catch (const boost::system::system_error&) {
            refused = true;
        }
    }
    // The drain limit of 2 s is already running, since the call that closes the acceptor also arms
    // the timer; the window has to be finished within it.
    release.set_value();
    Response response = answered.get_future().get();
    EXPECT_EQ(response.status, 201) << response.body;
    // The answer must also tell the client that this connection will not be used again.
    EXPECT_FALSE(response.keepAlive);
    client.join();
    uiThread.join(); // run() has returned
}

} // namespace
