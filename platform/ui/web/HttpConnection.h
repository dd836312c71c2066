#pragma once

#include "platform/ui/web/HttpLimits.h"
#include "platform/ui/web/OpenConnections.h"
#include "platform/ui/web/RequestRouter.h"

#include <array>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <memory>
#include <optional>

namespace platform::ui::web {

// One browser or tool connection. Requests are read one after another (pipelined ones wait in the
// buffer, so answers leave in order) within a deadline for header and body together, and a short
// one between kept-alive requests. A window's WebSocket upgrade moves the socket to an EventSocket.
class HttpConnection : public std::enable_shared_from_this<HttpConnection>, public Drainable {
public:
    HttpConnection(boost::asio::ip::tcp::socket socket, RequestRouter& router,
                   OpenConnections& connections, const HttpLimits& limits);
    ~HttpConnection() override;

    void start();
    void drain() override;

private:
    void waitForRequest();
    void readHeader();
    void onHeader(boost::system::error_code error);
    void sendContinue();
    void readBody();
    void onRequest(boost::system::error_code error);
    void upgrade(std::shared_ptr<Request> request, const WindowTarget& target);
    void fail(boost::system::error_code error);
    void refuse(int status, const std::string& reason);
    void write(Reply reply, bool keepAlive);
    void linger();
    void discardInput(std::shared_ptr<std::array<char, 4096>> scratch);
    void close();

    enum class State { Idle, Reading, Answering, Closing };

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    RequestRouter& router_;
    OpenConnections& connections_;
    const HttpLimits& limits_;
    State state_ = State::Idle;
    unsigned version_ = 11; // of the request being answered
};

} // namespace platform::ui::web
