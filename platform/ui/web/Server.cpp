#include "platform/ui/web/Server.h"

#include "platform/ui/web/Assets.h"
#include "platform/ui/web/EventRequest.h"
#include "platform/ui/web/HostPolicy.h"
#include "platform/ui/web/HtmlRenderer.h"
#include "platform/ui/web/TreeJson.h"
#include "platform/ui/web/UiThread.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace platform::ui::web {

namespace {

using nlohmann::json;

constexpr const char* tokenHeader = "X-Window-Token";
constexpr const char* windowPath = "/api/windows/([0-9a-f]{32})";
constexpr auto idleCheckInterval = std::chrono::seconds(15);

// What the UI thread decided about a request.
struct Reply {
    int status = 200;
    std::string body; // JSON
};

std::string jsonText(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

Reply refusal(int status, const std::string& reason) {
    return {status, jsonText({{"error", reason}})};
}

// The reason for statuses that cpp-httplib sets by itself.
std::string statusReason(int status) {
    switch (status) {
    case 400:
        return "bad request";
    case 404:
        return "not found";
    case 413:
        return "the request body is too large";
    case 414:
        return "the request line is too long";
    default:
        return "refused with status " + std::to_string(status);
    }
}

std::string pageShell(const std::string& title) {
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1, "
           "viewport-fit=cover\"><title>" +
           escapeHtml(title) +
           "</title><link rel=\"stylesheet\" href=\"/assets/app.css\">"
           "<script src=\"/assets/idiomorph.js\" defer></script>"
           "<script src=\"/assets/app.js\" defer></script></head>"
           "<body><main id=\"app\" aria-busy=\"true\"></main>"
           "<noscript>This app needs JavaScript.</noscript></body></html>";
}

json pageContent(Window& window) {
    const Element& tree = window.tree();
    return {{"revision", window.revision()},
            {"html", HtmlRenderer::render(tree, window.horizontalSizeClass())}};
}

void apply(const EventRequest& request, Window& window) {
    if (request.action == EventAction::SizeClass) {
        window.setHorizontalSizeClass(request.sizeClass);
        return;
    }
    Event event{request.elementKey, ActionKind::Tap, request.text, request.on};
    switch (request.action) {
    case EventAction::Tap:
        event.kind = ActionKind::Tap;
        break;
    case EventAction::SetText:
        event.kind = ActionKind::SetText;
        break;
    case EventAction::SetOn:
        event.kind = ActionKind::SetOn;
        break;
    case EventAction::SwipeDelete:
        event.kind = ActionKind::SwipeDelete;
        break;
    case EventAction::Dismiss:
        event.kind = ActionKind::Dismiss;
        break;
    case EventAction::Back:
        event.kind = ActionKind::Back;
        break;
    case EventAction::SizeClass:
        break;
    }
    window.perform(event);
}

} // namespace

struct Server::Impl {
    ServerOptions options;
    UiThread ui;
    WindowRegistry registry; // touched on the UI thread only
    httplib::Server http;
    std::thread httpThread;
    std::optional<HostPolicy> hostPolicy;
    int port = 0;
    std::once_flag stopped;
    std::atomic<bool> listenEnded = false;

    Impl(ServerOptions serverOptions, WindowFactory factory)
        : options(std::move(serverOptions)),
          registry(std::move(factory), options.maxWindows, options.idleTimeout) {}

    void send(httplib::Response& response, const Reply& reply) {
        response.status = reply.status;
        response.set_content(reply.body, "application/json; charset=utf-8");
    }

    // Runs `work` on the UI thread with the window the request names, once its token checks out.
    template <class Work>
    void withWindow(const httplib::Request& request, httplib::Response& response, Work work) {
        std::string id = request.matches[1];
        std::string token = request.get_header_value(tokenHeader);
        if (token.empty()) {
            return send(response, refusal(403, "missing the window token header"));
        }
        send(response, onUiThread([this, id, token, work]() {
                 WindowSession* session = nullptr;
                 switch (registry.access(id, token, session)) {
                 case WindowRegistry::Access::UnknownWindow:
                     return refusal(404, "unknown window; it was closed or released");
                 case WindowRegistry::Access::WrongToken:
                     return refusal(403, "wrong window token");
                 case WindowRegistry::Access::Granted:
                     break;
                 }
                 return work(*session);
             }));
    }

    // The UI thread's answer; a failure there or no answer in time becomes a 5xx.
    template <class Work>
    Reply onUiThread(Work work) {
        try {
            return ui.call(
                [work]() -> Reply {
                    try {
                        return work();
                    } catch (const std::exception& error) {
                        return refusal(500, std::string("the app failed: ") + error.what());
                    }
                },
                options.answerTimeout);
        } catch (const UiThreadUnavailable& error) {
            return refusal(503, error.what());
        }
    }

    void handleEvent(const httplib::Request& request, httplib::Response& response) {
        EventRequest event;
        try {
            event = parseEventRequest(request.body, {options.maxTextBytes, 2048});
        } catch (const MalformedEvent& error) {
            return send(response, refusal(400, std::string("malformed event: ") + error.what()));
        }
        withWindow(request, response, [event](WindowSession& session) {
            Window& window = *session.window;
            window.settle();
            if (event.revision != window.revision()) {
                return refusal(409, "stale event: made on revision " +
                                        std::to_string(event.revision) + ", the window is at " +
                                        std::to_string(window.revision()));
            }
            try {
                apply(event, window);
            } catch (const EventError& error) {
                return refusal(422, error.what());
            }
            return Reply{200, jsonText(pageContent(window))};
        });
    }

    void handleNewWindow(const httplib::Request& request, httplib::Response& response) {
        SizeClass sizeClass;
        try {
            sizeClass = parseNewWindowRequest(request.body);
        } catch (const MalformedEvent& error) {
            return send(response, refusal(400, std::string("malformed request: ") + error.what()));
        }
        send(response, onUiThread([this, sizeClass]() {
                 WindowSession* session = registry.open(sizeClass);
                 if (session == nullptr) {
                     return refusal(503, "too many open windows; close one and try again");
                 }
                 json body = pageContent(*session->window);
                 body["id"] = session->id;
                 body["token"] = session->token;
                 return Reply{201, jsonText(body)};
             }));
    }

    bool checkHostAndOrigin(const httplib::Request& request, httplib::Response& response) {
        std::string host = request.get_header_value("Host");
        if (!hostPolicy->allowsHost(host)) {
            send(response, refusal(421, "this server answers only to its own address"));
            return false;
        }
        if (request.has_header("Origin") &&
            !hostPolicy->allowsOrigin(request.get_header_value("Origin"), host)) {
            send(response, refusal(403, "requests from other sites are refused"));
            return false;
        }
        return true;
    }

    void routes() {
        http.set_pre_routing_handler([this](const auto& request, auto& response) {
            return checkHostAndOrigin(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                                         : httplib::Server::HandlerResponse::Handled;
        });
        http.set_error_handler([this](const auto&, auto& response) {
            if (response.body.empty()) {
                int status = response.status;
                send(response, refusal(status, statusReason(status)));
            }
        });
        http.set_exception_handler([this](const auto&, auto& response, std::exception_ptr) {
            send(response, refusal(500, "internal error"));
        });
        http.Get("/", [this](const auto&, auto& response) {
            response.set_header("Content-Security-Policy",
                                "default-src 'self'; style-src 'self' 'unsafe-inline'; "
                                "img-src 'self' data:; frame-ancestors 'none'; base-uri 'none'; "
                                "form-action 'none'");
            response.set_content(pageShell(options.title), "text/html; charset=utf-8");
        });
        http.Get(R"(/((?:assets|licenses)/[A-Za-z0-9._-]+))", [](const auto& request, auto& response) {
            auto asset = findAsset(request.matches[1].str());
            if (!asset) {
                response.status = 404;
                return;
            }
            response.set_content(std::string(asset->bytes), std::string(asset->contentType).c_str());
        });
        http.Get("/favicon.ico", [](const auto&, auto& response) { response.status = 204; });
        http.Get("/api/health", [this](const auto&, auto& response) {
            send(response, Reply{200, R"({"status":"ok"})"});
        });
        http.Post("/api/windows", [this](const auto& request, auto& response) {
            handleNewWindow(request, response);
        });
        http.Get(windowPath, [this](const auto& request, auto& response) {
            withWindow(request, response, [](WindowSession& session) {
                return Reply{200, jsonText(pageContent(*session.window))};
            });
        });
        http.Get(std::string(windowPath) + "/tree", [this](const auto& request, auto& response) {
            withWindow(request, response, [](WindowSession& session) {
                Window& window = *session.window;
                const Element& tree = window.tree();
                return Reply{200, treeJson(tree, window.revision())};
            });
        });
        http.Post(std::string(windowPath) + "/events", [this](const auto& request, auto& response) {
            handleEvent(request, response);
        });
        http.Post(std::string(windowPath) + "/close", [this](const auto& request, auto& response) {
            withWindow(request, response, [this](WindowSession& session) {
                registry.close(std::string(session.id));
                return Reply{200, R"({"closed":true})"};
            });
        });
    }

    void configure() {
        int threads = options.httpThreads;
        http.new_task_queue = [threads] {
            return new httplib::ThreadPool(static_cast<size_t>(threads));
        };
        http.set_tcp_nodelay(true); // small answers must not wait for delayed acknowledgements
        http.set_payload_max_length(options.maxBodyBytes);
        http.set_read_timeout(5, 0);
        http.set_write_timeout(5, 0);
        http.set_keep_alive_timeout(5);
        http.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                                  {"Cache-Control", "no-store"},
                                  {"Referrer-Policy", "no-referrer"},
                                  {"X-Frame-Options", "DENY"}});
        routes();
    }
};

Server::Server(ServerOptions options, WindowFactory factory)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(factory))) {
    impl_->configure();
}

Server::~Server() {
    stop();
    if (impl_->httpThread.joinable()) {
        impl_->httpThread.join();
    }
}

void Server::start() {
    Impl& impl = *impl_;
    if (impl.options.port == 0) {
        impl.port = impl.http.bind_to_any_port(impl.options.host);
    } else {
        impl.port = impl.http.bind_to_port(impl.options.host, impl.options.port)
                        ? impl.options.port
                        : -1;
    }
    if (impl.port <= 0) {
        throw std::runtime_error("cannot listen on " + impl.options.host + " port " +
                                 std::to_string(impl.options.port) +
                                 ": the address is in use or not available; choose another "
                                 "with --host and --port");
    }
    impl.hostPolicy.emplace(impl.options.host, impl.port);
    impl.httpThread = std::thread([&impl] {
        impl.http.listen_after_bind();
        impl.listenEnded = true;
    });
    // stop() is only heard once the server listens, so do not return before it does.
    while (!impl.http.is_running() && !impl.listenEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string Server::url() const {
    const std::string& host = impl_->options.host;
    bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port()) + "/";
}

int Server::port() const { return impl_->port > 0 ? impl_->port : impl_->options.port; }

void Server::run() {
    impl_->ui.run([this] { impl_->registry.releaseIdle(); },
                  std::chrono::duration_cast<std::chrono::milliseconds>(idleCheckInterval));
    // Windows belong to this thread: release them here, not on whichever thread ends the server.
    impl_->registry = WindowRegistry({}, 0, std::chrono::seconds(0));
}

void Server::stop() {
    std::call_once(impl_->stopped, [this] {
        impl_->ui.stop();
        impl_->http.stop();
    });
}

} // namespace platform::ui::web
