/*
 * Runs one WebSocket as a strict cycle: read a message, hand it to the router, write the reply,
 * read again. Because the next read starts after the write has finished, a single input buffer and
 * a single output string are enough. Pending operations hold a shared_ptr to the socket, so it
 * lives while one is outstanding and ends when none is started. The object must therefore be owned
 * by a shared_ptr before accept() is called.
 */
#include "platform/ui/web/EventSocket.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/role.hpp>

namespace platform::ui::web {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace http = beast::http;

bool offers(const Request& request, std::string_view protocol) {
    std::string_view offered = request[http::field::sec_websocket_protocol];
    for (size_t start = 0; start < offered.size();) {
        // With no comma left, find() gives npos and min() turns that into the end of the header.
        // For "window-events, abc" the comma is at 13, and the second item starts at 14 and loses
        // its leading space.
        size_t comma = std::min(offered.find(',', start), offered.size());
        std::string_view item = offered.substr(start, comma - start);
        while (item.starts_with(' ')) {
            item.remove_prefix(1);
        }
        while (item.ends_with(' ')) {
            item.remove_suffix(1);
        }
        if (item == protocol) {
            return true;
        }
        start = comma + 1;
    }
    return false;
}

} // namespace

EventSocket::EventSocket(beast::tcp_stream stream, RequestRouter& router,
                         OpenConnections& connections, std::string windowId, std::string token,
                         size_t maxMessageBytes)
    : socket_(std::move(stream)), buffer_(maxMessageBytes), router_(router),
      connections_(connections), windowId_(std::move(windowId)), token_(std::move(token)) {
    socket_.read_message_max(maxMessageBytes);
}

EventSocket::~EventSocket() {
    connections_.remove(this);
}

void EventSocket::accept(const Request& request) {
    connections_.add(this);
    // The socket's own timeouts take over: a handshake limit, and pings that end dead peers.
    beast::get_lowest_layer(socket_).expires_never();
    socket_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    // A server may name just a subprotocol that the client offered; a browser fails the connection
    // otherwise. The answer is worked out here so that the decorator needs to capture one bool.
    bool named = offers(request, protocol);
    socket_.set_option(
        websocket::stream_base::decorator([named](websocket::response_type& response) {
            if (named) {
                response.set(http::field::sec_websocket_protocol, protocol);
            }
        }));
    socket_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
        if (!error) {
            self->read();
        }
    });
}

// Closes at once only while waiting for a message. If an event is being handled, its answer still
// goes out, and the read() that follows sees draining() and closes then.
void EventSocket::drain() {
    if (reading_) {
        close();
    }
}

void EventSocket::read() {
    if (connections_.draining()) {
        return close();
    }
    reading_ = true;
    socket_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, size_t) {
        self->reading_ = false;
        if (error) {
            return; // closed, timed out or too large: the socket ends here
        }
        std::string body = beast::buffers_to_string(self->buffer_.data());
        // Empties the buffer once the text is copied; otherwise the next message would be appended
        // to this one.
        self->buffer_.consume(self->buffer_.size());
        self->router_.handleEvent(self->windowId_, self->token_, std::move(body),
                                  [self](Reply reply) { self->answer(std::move(reply)); });
    });
}

// async_write does not copy its data, so the text is kept in a member until the write completes.
// An empty body becomes null to keep the JSON valid: status 204 gives {"status":204,"body":null}.
void EventSocket::answer(Reply reply) {
    // The body goes out as the HTTP endpoint gives it; it is JSON already.
    outgoing_ = "{\"status\":" + std::to_string(reply.status) +
                ",\"body\":" + (reply.body.empty() ? "null" : reply.body) + "}";
    socket_.text(true);
    socket_.async_write(boost::asio::buffer(outgoing_),
                        [self = shared_from_this()](beast::error_code error, size_t) {
                            if (!error) {
                                self->read();
                            }
                        });
}

void EventSocket::close() {
    // Both drain() and read() can lead here, and the closing handshake must be started just once.
    if (closing_) {
        return;
    }
    closing_ = true;
    socket_.async_close(websocket::close_code::going_away,
                        [self = shared_from_this()](beast::error_code) {});
}

} // namespace platform::ui::web
