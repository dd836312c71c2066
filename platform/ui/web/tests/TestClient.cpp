/*
 * Talks to a local server over real sockets. TestConnection turns asynchronous reads and writes
 * into calls that wait a limited time, and TestClient formats requests as text, sends them over
 * one kept connection and opens another when that one has ended. After connecting, a failed HTTP
 * exchange shows as a Response with status 0 instead of an exception. TestSocket does its
 * WebSocket handshake, writes and reads with blocking calls that throw on error.
 */
#include "platform/ui/web/tests/TestClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <strings.h>

namespace platform::ui::web::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;

std::string Response::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // Header names ignore case. The sizes are compared first, since strncasecmp alone would
        // accept a longer name that begins with `key`. The first of several equal names wins.
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0) {
            return value;
        }
    }
    return {};
}

TestConnection::TestConnection(int port, std::chrono::milliseconds timeout)
    : socket_(io_), timeout_(timeout) {
    socket_.connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    // Sends small writes at once instead of holding them back to be combined.
    socket_.set_option(tcp::no_delay(true));
}

// Runs one asynchronous operation to its end. `start` receives the completion handler and must
// begin exactly one operation with it; the handler refers to locals here, so it has to run before
// this returns.
template <class Start>
boost::system::error_code TestConnection::await(Start start) {
    boost::system::error_code result = asio::error::timed_out;
    bool done = false;
    start([&](boost::system::error_code error, size_t) {
        result = error;
        done = true;
    });
    // A context that ran out of work stays stopped, and without restart() the next run would
    // return at once.
    io_.restart();
    io_.run_for(timeout_);
    if (!done) {
        // Closing cancels the pending operation, and the second run lets its handler finish while
        // `result` and `done` still exist. The handler overwrites `result`, so the timeout is
        // returned explicitly.
        socket_.close();
        io_.restart();
        io_.run();
        return asio::error::timed_out;
    }
    return result;
}

void TestConnection::send(const std::string& bytes) {
    auto error =
        await([&](auto handler) { asio::async_write(socket_, asio::buffer(bytes), handler); });
    // A closed socket makes the following readResponse() return status 0 straight away.
    if (error) {
        socket_.close();
    }
}

Response TestConnection::readResponse() {
    Response response;
    if (!socket_.is_open()) {
        return response;
    }
    http::response_parser<http::string_body> parser;
    // Lifts the parser's default body limit, so large answers can be read.
    parser.body_limit(boost::none);
    // A read may take in bytes beyond this message; buffer_ is a member so that they are kept for
    // the next one.
    auto error = await([&](auto handler) { http::async_read(socket_, buffer_, parser, handler); });
    if (error) {
        socket_.close();
        return response;
    }
    const auto& message = parser.get();
    response.status = static_cast<int>(message.result_int());
    response.body = message.body();
    response.keepAlive = message.keep_alive();
    for (const auto& field : message) {
        response.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    return response;
}

bool TestConnection::closedByServer() {
    if (!socket_.is_open()) {
        return true;
    }
    // Data still arriving is read and dropped until an error ends the loop. The timeout applies to
    // each read, not to the whole wait.
    for (;;) {
        std::array<char, 4096> scratch;
        auto error =
            await([&](auto handler) { socket_.async_read_some(asio::buffer(scratch), handler); });
        if (error == asio::error::eof || error == asio::error::connection_reset) {
            return true;
        }
        if (error) {
            return false; // timed out: still open
        }
    }
}

std::string rawRequest(int port, const std::string& method, const std::string& path,
                       const Headers& headers, const std::string& body) {
    std::string text = method + " " + path + " HTTP/1.1\r\n";
    bool hasHost = false;
    for (const auto& [name, value] : headers) {
        // Any spelling of Host counts, so a test can send a foreign one without a second being
        // added.
        hasHost = hasHost || strcasecmp(name.c_str(), "Host") == 0;
    }
    if (!hasHost) {
        text += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    }
    for (const auto& [name, value] : headers) {
        text += name + ": " + value + "\r\n";
    }
    return text + "\r\n" + body;
}

Response TestClient::get(const std::string& path, const Headers& headers) {
    return request("GET", path, nullptr, headers);
}

Response TestClient::post(const std::string& path, const std::string& body,
                          const Headers& headers) {
    return request("POST", path, &body, headers);
}

Response TestClient::request(const std::string& method, const std::string& path,
                             const std::string* body, const Headers& headers) {
    Headers all = headers;
    // A null body means none, while an empty one still sends Content-Length: 0.
    if (body != nullptr) {
        all.emplace_back("Content-Type", "application/json");
        all.emplace_back("Content-Length", std::to_string(body->size()));
    }
    if (!connection_ || !connection_->isOpen()) {
        connection_ = std::make_unique<TestConnection>(port_);
    }
    connection_->send(rawRequest(port_, method, path, all, body ? *body : std::string()));
    Response response = connection_->readResponse();
    // A failed Response has keepAlive false by default, so errors also drop the connection and the
    // next request opens a new one.
    if (!response.keepAlive) {
        connection_.reset();
    }
    return response;
}

TestSocket::TestSocket(int port, const std::string& path, const Headers& headers,
                       std::vector<std::string> protocols)
    : socket_(io_) {
    beast::get_lowest_layer(socket_).connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    // Must be set before the handshake, which calls it while building the upgrade request.
    socket_.set_option(beast::websocket::stream_base::decorator(
        [headers, protocols](beast::websocket::request_type& request) {
            for (const auto& [name, value] : headers) {
                request.set(name, value);
            }
            std::string offered;
            for (const auto& protocol : protocols) {
                // {"a", "b"} becomes "a, b".
                offered += (offered.empty() ? "" : ", ") + protocol;
            }
            if (!offered.empty()) {
                request.set(http::field::sec_websocket_protocol, offered);
            }
        }));
    beast::websocket::response_type answer;
    socket_.handshake(answer, "127.0.0.1:" + std::to_string(port), path);
    chosenProtocol_ = std::string(answer[http::field::sec_websocket_protocol]);
}

std::string TestSocket::exchange(const std::string& message) {
    socket_.text(true);
    socket_.write(asio::buffer(message));
    // read() appends to the buffer, so the previous answer is removed first.
    buffer_.consume(buffer_.size());
    socket_.read(buffer_);
    return beast::buffers_to_string(buffer_.data());
}

} // namespace platform::ui::web::testing
