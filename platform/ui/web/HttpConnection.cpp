/*
 * Serves one TCP connection as a chain of asynchronous steps: wait for bytes, read and check a
 * header, read the body, hand the request to the router, write the answer, then wait again or
 * linger and end. Every handler holds a shared_ptr to the connection, which therefore lives while
 * a step is pending and is destroyed once a step starts nothing new. The steps share the stream,
 * the buffer and state_, which tells drain() whether the connection may be interrupted. A deadline
 * stays in force until a later step replaces it, so steps that set none run on the previous one.
 */
#include "platform/ui/web/HttpConnection.h"

#include "platform/ui/web/EventSocket.h"

#include <array>
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <iterator>

namespace platform::ui::web {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// Must not exceed the header and body limits together: they cap the buffer, and prepare() throws
// beyond its cap.
constexpr size_t firstReadBytes = 4096;
// After a refusal the client may still be sending; reading what it sends for a moment lets it
// see the answer instead of a reset.
constexpr auto lingerTime = std::chrono::seconds(1);

// Error categories are single objects, so comparing addresses is enough; bad_target only serves to
// reach the HTTP category.
bool isHttpParseError(const boost::system::error_code& error) {
    return &error.category() == &http::make_error_code(http::error::bad_target).category();
}

} // namespace

// The router, the connection set and the limits are kept by reference and must outlive the
// connection. Reading begins in start(), because shared_from_this() does not work inside a
// constructor.
HttpConnection::HttpConnection(asio::ip::tcp::socket socket, RequestRouter& router,
                               OpenConnections& connections, const HttpLimits& limits)
    : stream_(std::move(socket)), buffer_(limits.maxHeaderBytes + limits.maxBodyBytes),
      router_(router), connections_(connections), limits_(limits) {}

// Leaving the set may run the callback of a shutdown that was waiting for this last connection.
HttpConnection::~HttpConnection() {
    connections_.remove(this);
}

// The connection must already be owned by a shared_ptr here, since the first wait calls
// shared_from_this().
void HttpConnection::start() {
    connections_.add(this);
    boost::system::error_code ignored;
    // Small answers must not wait for delayed acknowledgements.
    stream_.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
    waitForRequest();
}

// Cancelling makes the pending operation fail, and its handler then closes the connection. While
// an answer is under way nothing is cancelled: write() sees draining() and turns keep-alive off,
// or waitForRequest() closes afterwards.
void HttpConnection::drain() {
    if (state_ == State::Idle || state_ == State::Reading) {
        stream_.cancel();
    }
}

void HttpConnection::waitForRequest() {
    if (connections_.draining()) {
        return close();
    }
    if (buffer_.size() > 0) {
        return readHeader(); // pipelined
    }
    // The first bytes are read separately from the header so that the idle deadline ends with
    // their arrival and the request deadline starts only then.
    state_ = State::Idle;
    stream_.expires_after(limits_.idleDeadline);
    stream_.async_read_some(buffer_.prepare(firstReadBytes),
                            [self = shared_from_this()](beast::error_code error, size_t bytes) {
                                if (error) {
                                    return self->close();
                                }
                                self->buffer_.commit(bytes);
                                self->readHeader();
                            });
}

void HttpConnection::readHeader() {
    state_ = State::Reading;
    // A parser handles a single message, so each request gets a new one; the limits have to be set
    // again with it.
    parser_.emplace();
    parser_->header_limit(static_cast<uint32_t>(limits_.maxHeaderBytes));
    parser_->body_limit(limits_.maxBodyBytes);
    // One deadline for the header and the body together, so a trickle cannot extend it.
    stream_.expires_after(limits_.requestDeadline);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->onHeader(error); });
}

void HttpConnection::onHeader(boost::system::error_code error) {
    if (error) {
        return fail(error);
    }
    // These checks run before the body is read, so a refused request costs no body buffer.
    const Request& request = parser_->get();
    version_ = request.version();
    if (static_cast<size_t>(std::distance(request.begin(), request.end())) >
        limits_.maxHeaderCount) {
        return refuse(431,
                      "more than " + std::to_string(limits_.maxHeaderCount) + " header fields");
    }
    // Looking up a repeated field yields only one of its values, so a second Host or Origin would
    // otherwise go unnoticed.
    for (auto [field, name] :
         {std::pair{http::field::host, "Host"}, std::pair{http::field::origin, "Origin"},
          std::pair{http::field::content_length, "Content-Length"}}) {
        if (request.count(field) > 1) {
            return refuse(400, std::string("more than one ") + name + " header");
        }
    }
    // Without either header the parser would take the body as empty. An explicit length of 0
    // passes, as the optional then holds a value.
    if (request.method() == http::verb::post && !parser_->content_length() && !parser_->chunked()) {
        return refuse(411, "a POST needs a Content-Length or a chunked body");
    }
    if (beast::iequals(request[http::field::expect], "100-continue")) {
        return sendContinue();
    }
    readBody();
}

void HttpConnection::sendContinue() {
    // Clients such as curl wait a second for this before they send a larger body.
    auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
    // async_write keeps only a reference to the message, so the handler holds it until the write
    // ends. The request deadline keeps running meanwhile.
    http::async_write(stream_, *interim,
                      [self = shared_from_this(), interim](beast::error_code error, size_t) {
                          if (error) {
                              return self->close();
                          }
                          self->readBody();
                      });
}

void HttpConnection::readBody() {
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->onRequest(error); });
}

void HttpConnection::onRequest(boost::system::error_code error) {
    if (error) {
        return fail(error);
    }
    state_ = State::Answering;
    stream_.expires_never(); // the router's answer timeout covers the wait for the app
    auto request = std::make_shared<Request>(parser_->release());
    // Read before the request may be handed on; the router's callback below holds the connection
    // but not the request, which is released when onRequest() returns.
    bool keepAlive = request->keep_alive();
    if (beast::websocket::is_upgrade(*request)) {
        // Only the path names the window: "/a?b=1" is cut to "/a", and without a '?' find() gives
        // npos, which keeps the whole target.
        std::string_view target = request->target();
        if (auto window = windowTarget(target.substr(0, target.find('?')));
            window && window->action == "socket") {
            return upgrade(std::move(request), *window);
        }
    }
    router_.handle(*request, [self = shared_from_this(), keepAlive](Reply reply) {
        self->write(std::move(reply), keepAlive);
    });
}

void HttpConnection::upgrade(std::shared_ptr<Request> request, const WindowTarget& target) {
    router_.admitSocket(
        *request, target, [self = shared_from_this(), request, target](Reply reply) {
            if (reply.status != 101) {
                return self->write(std::move(reply), false);
            }
            // The stream moves away here, so this connection must not use it afterwards; it goes
            // once the callback is released. The request was captured because the handshake still
            // needs it.
            auto socket = std::make_shared<EventSocket>(
                std::move(self->stream_), self->router_, self->connections_, target.id,
                RequestRouter::socketToken(*request), self->limits_.maxBodyBytes);
            socket->accept(*request);
        });
}

// The order matters: the limit errors belong to the HTTP category too and would become a 400 if
// that test came first. End of stream and a partial message are also in that category, but mean
// that the client stopped sending.
void HttpConnection::fail(boost::system::error_code error) {
    if (error == http::error::body_limit) {
        return refuse(413, "the request body is larger than " +
                               std::to_string(limits_.maxBodyBytes) + " bytes");
    }
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        return refuse(431, "the request line and headers are larger than " +
                               std::to_string(limits_.maxHeaderBytes) + " bytes");
    }
    if (isHttpParseError(error) && error != http::error::end_of_stream &&
        error != http::error::partial_message) {
        return refuse(400, "malformed HTTP request: " + error.message());
    }
    close(); // the client left, went quiet past a deadline, or the server is shutting down
}

// Closes after the answer, because an unread rest of the request could be mistaken for the start
// of the next one.
void HttpConnection::refuse(int status, const std::string& reason) {
    write(RequestRouter::refusal(status, reason), false);
}

void HttpConnection::write(Reply reply, bool keepAlive) {
    state_ = State::Answering;
    auto response = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(reply.status), version_);
    // Set before the reply's own headers, so a reply that names one of these replaces it.
    response->set("X-Content-Type-Options", "nosniff");
    response->set(http::field::cache_control, "no-store");
    response->set("Referrer-Policy", "no-referrer");
    response->set("X-Frame-Options", "DENY");
    if (!reply.contentType.empty()) {
        response->set(http::field::content_type, reply.contentType);
    }
    for (const auto& [name, value] : reply.headers) {
        response->set(name, value);
    }
    response->body() = std::move(reply.body);
    response->keep_alive(keepAlive && !connections_.draining());
    // Derives the Content-Length from the body, so it has to follow the body's assignment.
    response->prepare_payload();
    stream_.expires_after(limits_.writeDeadline);
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response](beast::error_code error, size_t) {
                          if (error) {
                              return self->close();
                          }
                          // Asks the response rather than the argument, since a shutdown may have
                          // turned keep-alive off above.
                          if (!response->keep_alive()) {
                              return self->linger();
                          }
                          self->waitForRequest();
                      });
}

void HttpConnection::linger() {
    state_ = State::Closing;
    boost::system::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    // Set once for all the reads that follow, so a client that keeps sending cannot prolong the
    // linger.
    stream_.expires_after(lingerTime);
    discardInput(std::make_shared<std::array<char, 4096>>());
}

// Repeats until end of input, an error or the deadline; then no new read starts, the last
// shared_ptr goes and the socket closes with the connection.
void HttpConnection::discardInput(std::shared_ptr<std::array<char, 4096>> scratch) {
    stream_.async_read_some(asio::buffer(*scratch),
                            [self = shared_from_this(), scratch](beast::error_code error, size_t) {
                                if (!error) {
                                    self->discardInput(scratch);
                                }
                            });
}

void HttpConnection::close() {
    state_ = State::Closing;
    // The peer may be gone already, so a failing shutdown is ignored instead of thrown.
    boost::system::error_code ignored;
    stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
}

} // namespace platform::ui::web
