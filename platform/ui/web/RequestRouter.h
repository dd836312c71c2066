#pragma once

#include "platform/ui/web/HostPolicy.h"
#include "platform/ui/web/UiThread.h"
#include "platform/ui/web/WindowRegistry.h"

#include <boost/asio/io_context.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui::web {

using Request = boost::beast::http::request<boost::beast::http::string_body>;

// What the server answers to one request or one socket message.
struct Reply {
    int status = 200;
    std::string body; // JSON unless the content type says otherwise
    std::string contentType = "application/json; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
};

// Receives a reply on the I/O thread, exactly once.
using ReplyHandler = std::function<void(Reply)>;

struct RouterOptions {
    std::string title;
    size_t maxTextBytes = 10000;
    std::chrono::milliseconds answerTimeout{10000}; // how long a request waits for the UI thread
    std::chrono::milliseconds eventDelay{0};        // for tests: holds every event this long
};

// The window a path under /api/windows/ID names, and what is asked of it ("", "tree", ...).
struct WindowTarget {
    std::string id;
    std::string action;
};
std::optional<WindowTarget> windowTarget(std::string_view path);

// Decides what each request gets. Runs on the I/O thread; whatever touches a window is handed to
// the UI thread, and its reply comes back to the I/O thread, so no request ever blocks a thread.
class RequestRouter {
public:
    RequestRouter(boost::asio::io_context& io, UiThread& ui, WindowRegistry& registry,
                  HostPolicy hostPolicy, RouterOptions options);

    void handle(const Request& request, ReplyHandler done);

    // Whether a window's WebSocket may open: the Host, Origin and token checks of its HTTP
    // requests. Replies 101 when it may; the token comes from the X-Window-Token header or, as
    // browsers cannot set headers there, a "token.HEX" subprotocol.
    void admitSocket(const Request& request, const WindowTarget& target, ReplyHandler done);
    static std::string socketToken(const Request& request);

    // One user event for a window, from its HTTP endpoint or its WebSocket.
    void handleEvent(const std::string& id, const std::string& token, std::string body,
                     ReplyHandler done);

    static Reply refusal(int status, const std::string& reason);

private:
    std::optional<Reply> checkHostAndOrigin(const Request& request) const;
    void handleWindowRequest(const Request& request, const WindowTarget& target, ReplyHandler done);
    void handleNewWindow(const Request& request, ReplyHandler done);
    void withWindow(const std::string& id, const std::string& token,
                    std::function<Reply(WindowSession&)> work, ReplyHandler done);
    void onUiThread(std::function<Reply()> work, ReplyHandler done);

    boost::asio::io_context& io_;
    UiThread& ui_;
    WindowRegistry& registry_; // touched on the UI thread only
    HostPolicy hostPolicy_;
    RouterOptions options_;
};

} // namespace platform::ui::web
