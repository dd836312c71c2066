#pragma once

#include "platform/ui/web/OpenConnections.h"
#include "platform/ui/web/RequestRouter.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <memory>
#include <string>

namespace platform::ui::web {

// A window's WebSocket. Each message is one event, as the body of POST .../events; each answer is
// {"status":N,"body":...} with the body that request would get. One event at a time, so answers
// keep the order of the events.
class EventSocket : public std::enable_shared_from_this<EventSocket>, public Drainable {
public:
    // The subprotocol the page asks for beside its token.
    static constexpr const char* protocol = "window-events";

    EventSocket(boost::beast::tcp_stream stream, RequestRouter& router,
                OpenConnections& connections, std::string windowId, std::string token,
                size_t maxMessageBytes);
    ~EventSocket() override;

    // Completes the upgrade that `request` asked for; the router has admitted it.
    void accept(const Request& request);
    void drain() override;

private:
    void read();
    void answer(Reply reply);
    void close();

    boost::beast::websocket::stream<boost::beast::tcp_stream> socket_;
    boost::beast::flat_buffer buffer_;
    RequestRouter& router_;
    OpenConnections& connections_;
    std::string windowId_;
    std::string token_;
    std::string outgoing_;
    bool reading_ = false;
    bool closing_ = false;
};

} // namespace platform::ui::web
