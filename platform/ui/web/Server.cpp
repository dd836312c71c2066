/*
 * Runs an HTTP server on two threads: one thread runs the I/O context for accepts, signals and
 * timers, and the thread that calls run() does the window work. start() binds, builds the router,
 * arms the first accept and only then launches the I/O thread. stop() or a signal leads to
 * beginShutdown() on the I/O thread, which closes the acceptor and drains the connections, and
 * finishShutdown() then ends both loops. The destructor stops and joins, so handlers that point
 * into the Impl do not outlive it.
 */
#include "platform/ui/web/Server.h"

#include "platform/ui/web/HttpConnection.h"
#include "platform/ui/web/HttpLimits.h"
#include "platform/ui/web/OpenConnections.h"
#include "platform/ui/web/RequestRouter.h"
#include "platform/ui/web/UiThread.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <thread>

namespace platform::ui::web {

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

// A window can outlast its idle timeout by about this long, since idle windows are looked for once
// per interval.
constexpr auto idleCheckInterval = std::chrono::seconds(15);
constexpr auto drainLimit = std::chrono::seconds(2);
constexpr int listenBacklog = 1024;

// Any limit not copied here keeps the value HttpLimits gives it.
HttpLimits limitsOf(const ServerOptions& options) {
    HttpLimits limits;
    limits.maxBodyBytes = options.maxBodyBytes;
    limits.requestDeadline = options.requestDeadline;
    limits.idleDeadline = options.idleDeadline;
    return limits;
}

} // namespace

// Declared so that the I/O context goes before the connection set and after the UI thread's
// queue: dropped tasks and handlers still find what they refer to.
struct Server::Impl {
    ServerOptions options;
    HttpLimits limits;
    OpenConnections connections;
    asio::io_context io{1};
    UiThread ui;
    WindowRegistry registry; // touched on the UI thread only
    std::optional<RequestRouter> router;
    tcp::acceptor acceptor{io};
    asio::signal_set signals{io};
    asio::steady_timer drainTimer{io};
    std::thread ioThread;
    std::atomic<bool> stopping = false;
    int port = 0;

    // Members initialise in declaration order, so options is already filled when limitsOf() and
    // the registry read it.
    Impl(ServerOptions serverOptions, WindowFactory factory)
        : options(std::move(serverOptions)), limits(limitsOf(options)),
          registry(std::move(factory), options.maxWindows, options.idleTimeout) {}

    // Each step runs only while error is clear, so the message at the end reports the first step
    // that failed.
    void bind() {
        boost::system::error_code error;
        auto address = asio::ip::make_address(options.host, error);
        if (error) {
            throw std::runtime_error("cannot listen on " + options.host +
                                     ": not an IP address; give one with --host, such as "
                                     "127.0.0.1");
        }
        tcp::endpoint endpoint(address, static_cast<unsigned short>(options.port));
        acceptor.open(endpoint.protocol(), error);
        // SO_REUSEADDR only lets a restart bind past connections in TIME_WAIT; unlike
        // SO_REUSEPORT it never lets a second server share a port that is in use.
        if (!error) {
            acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        }
        if (!error) {
            acceptor.bind(endpoint, error);
        }
        if (!error) {
            acceptor.listen(listenBacklog, error);
        }
        if (error) {
            std::string reason =
                error == asio::error::address_in_use ? "address already in use" : error.message();
            throw std::runtime_error("cannot listen on " + options.host + " port " +
                                     std::to_string(options.port) + ": " + reason +
                                     "; stop the other server or choose another port with "
                                     "--port");
        }
        // Read back from the socket because with port 0 the system picks the number.
        port = acceptor.local_endpoint().port();
    }

    // One async_accept takes one connection, so the handler arms the next itself. A closed
    // acceptor ends the chain, while another error costs only that attempt.
    void accept() {
        acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !acceptor.is_open()) {
                return;
            }
            if (!error) {
                std::make_shared<HttpConnection>(std::move(socket), *router, connections, limits)
                    ->start();
            }
            accept();
        });
    }

    void listenForSignals() {
        signals.add(SIGTERM);
        signals.add(SIGINT);
        signals.async_wait([this](boost::system::error_code error, int) {
            if (!error) {
                beginShutdown();
            }
        });
    }

    // On the I/O thread. The UI thread keeps running until the connections are done with it.
    void beginShutdown() {
        stopping = true;
        boost::system::error_code ignored;
        acceptor.close(ignored);
        signals.cancel(ignored);
        drainTimer.expires_after(drainLimit);
        drainTimer.async_wait([this](boost::system::error_code error) {
            if (!error) {
                finishShutdown();
            }
        });
        // The callback posts instead of calling directly, so finishShutdown() runs as a handler of
        // its own, not inside the connections' code.
        connections.drainAll([this] { asio::post(io, [this] { finishShutdown(); }); });
    }

    // Reached when the connections have drained or when the drain timer fires, whichever is first.
    // The UI loop is told to stop before the I/O context, which then abandons its remaining
    // handlers.
    void finishShutdown() {
        drainTimer.cancel();
        ui.stop();
        io.stop(); // what is still open after the drain limit is cut
    }
};

Server::Server(ServerOptions options, WindowFactory factory)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(factory))) {}

Server::~Server() {
    stop();
    if (impl_->ioThread.joinable()) {
        impl_->ioThread.join();
    }
}

void Server::start() {
    Impl& impl = *impl_;
    impl.bind();
    // Built after bind() because HostPolicy needs the real port, and before accept() because each
    // new connection dereferences the router.
    impl.router.emplace(impl.io, impl.ui, impl.registry, HostPolicy(impl.options.host, impl.port),
                        RouterOptions{impl.options.title, impl.options.maxTextBytes,
                                      impl.options.answerTimeout, impl.options.eventDelay});
    if (impl.options.stopOnSignals) {
        impl.listenForSignals();
    }
    impl.accept();
    // The pending accept is what keeps io.run() from returning for lack of work.
    impl.ioThread = std::thread([&impl] { impl.io.run(); });
}

std::string Server::url() const {
    const std::string& host = impl_->options.host;
    bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port()) + "/";
}

int Server::port() const {
    // Before start() this is the requested port, which may be 0.
    return impl_->port > 0 ? impl_->port : impl_->options.port;
}

void Server::run() {
    impl_->ui.run([this] { impl_->registry.releaseIdle(); },
                  std::chrono::duration_cast<std::chrono::milliseconds>(idleCheckInterval));
    // Windows belong to this thread: release them here, not on whichever thread ends the server.
    impl_->registry = WindowRegistry({}, 0, std::chrono::seconds(0));
}

void Server::stop() {
    Impl& impl = *impl_;
    // The exchange lets one caller through; later calls, such as the destructor's after a signal,
    // return at once.
    if (impl.stopping.exchange(true)) {
        return;
    }
    if (!impl.ioThread.joinable()) {
        impl.ui.stop(); // never started: nothing to drain
        return;
    }
    asio::post(impl.io, [&impl] { impl.beginShutdown(); });
}

} // namespace platform::ui::web
