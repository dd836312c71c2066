#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui::web::testing {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Response {
    int status = 0; // 0: no answer (the connection closed or nothing came in time)
    std::string body;
    Headers headers;
    bool keepAlive = false;

    std::string header(std::string_view name) const; // "" when absent
};

// One TCP connection to a local server, driven one step at a time; every step gives up after
// `timeout`, so a server that hangs fails the test instead of stalling it.
class TestConnection {
public:
    explicit TestConnection(int port, std::chrono::milliseconds timeout = std::chrono::seconds(30));

    void send(const std::string& bytes);
    Response readResponse();
    // True once the server has closed its side (everything it sent before is read and dropped).
    bool closedByServer();
    bool isOpen() const { return socket_.is_open(); }

private:
    template <class Start>
    boost::system::error_code await(Start start);

    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_;
    boost::beast::flat_buffer buffer_;
    std::chrono::milliseconds timeout_;
};

// An HTTP/1.1 client with keep-alive that reconnects when the server ends a connection. The Host
// header is 127.0.0.1:PORT unless `headers` name one.
class TestClient {
public:
    explicit TestClient(int port) : port_(port) {}

    Response get(const std::string& path, const Headers& headers = {});
    Response post(const std::string& path, const std::string& body, const Headers& headers = {});

private:
    Response request(const std::string& method, const std::string& path, const std::string* body,
                     const Headers& headers);

    int port_;
    std::unique_ptr<TestConnection> connection_;
};

// A WebSocket to a window: one message out, its answer back.
class TestSocket {
public:
    // Throws boost::system::system_error when the upgrade is refused.
    TestSocket(int port, const std::string& path, const Headers& headers,
               std::vector<std::string> protocols = {});
    std::string exchange(const std::string& message);
    // The Sec-WebSocket-Protocol the server chose.
    std::string chosenProtocol() const { return chosenProtocol_; }

private:
    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> socket_;
    boost::beast::flat_buffer buffer_;
    std::string chosenProtocol_;
};

// The "HTTP/1.1 ..." request text for raw tests, with Host 127.0.0.1:PORT first.
std::string rawRequest(int port, const std::string& method, const std::string& path,
                       const Headers& headers, const std::string& body = {});

} // namespace platform::ui::web::testing
