/*
 * Maps HTTP requests and socket messages for browser windows to replies, mostly JSON. handle
 * checks Host and Origin, then answers fixed paths on the spot and passes window paths on. Window
 * work travels as a closure through withWindow, which looks up the session and checks its token,
 * and onUiThread, which runs the closure and brings its Reply back. handleEvent and admitSocket
 * join that same path, so a window is reached under one set of checks whichever way a request
 * arrives. Failures become replies built by refusal rather than exceptions.
 */
#include "platform/ui/web/RequestRouter.h"

#include "platform/ui/web/Assets.h"
#include "platform/ui/web/EventRequest.h"
#include "platform/ui/web/HtmlRenderer.h"
#include "platform/ui/web/PageAnswer.h"
#include "platform/ui/web/TreeJson.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>
#include <nlohmann/json.hpp>

namespace platform::ui::web {

namespace {

namespace http = boost::beast::http;
using nlohmann::json;

constexpr std::string_view windowsPrefix = "/api/windows/";
constexpr size_t windowIdLength = 32;
constexpr size_t maxKeyBytes = 2048;

// Compact output. The replace handler puts U+FFFD where a string holds invalid UTF-8; the default
// handler would throw, and this also runs outside the catch in onUiThread.
std::string jsonText(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Scripts and the stylesheet are linked, not inlined: the policy sent with this page in handle
// allows scripts only from the same origin, so an inline script added here would not run.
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

// A size class belongs to the window rather than to an element, so it is set directly and returns
// before an Event is built.
void apply(const EventRequest& request, Window& window) {
    if (request.action == EventAction::SizeClass) {
        window.setHorizontalSizeClass(request.sizeClass);
        return;
    }
    // Tap is only a starting value; the switch below sets the kind that matches the action.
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

// Runs on the UI thread. The window settles before the revisions are compared, so an event is
// judged against its settled state: one made on revision 7 gets 409 if the window is then at 8,
// and nothing is applied.
Reply performEvent(const EventRequest& event, Window& window) {
    window.settle();
    if (event.revision != window.revision()) {
        return RequestRouter::refusal(
            409, "stale event: made on revision " + std::to_string(event.revision) +
                     ", the window is at " + std::to_string(window.revision()));
    }
    // Taken before apply, which may move the revision on; eventAnswer needs the revision the
    // client's page was at.
    uint64_t base = window.revision();
    try {
        apply(event, window);
    } catch (const EventError& error) {
        // Only EventError means the event itself was refused. Other standard exceptions pass
        // through to onUiThread, which answers 500.
        return RequestRouter::refusal(422, error.what());
    }
    return Reply{200, eventAnswer(window, base, event.action == EventAction::SizeClass)};
}

// Without a '?', find gives npos and substr keeps the whole target. "/api/health?x=1" becomes
// "/api/health".
std::string pathOf(std::string_view target) {
    return std::string(target.substr(0, target.find('?')));
}

// Accepts one plain file name directly under a folder: "/assets/app.css" passes, while
// "/assets/a/b.css" fails because '/' is not in the allowed set. A folder path with no name after
// it falls through to false.
bool isAssetPath(std::string_view path) {
    for (std::string_view folder : {"/assets/", "/licenses/"}) {
        if (path.starts_with(folder) && path.size() > folder.size()) {
            std::string_view name = path.substr(folder.size());
            return name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789._-") == std::string_view::npos &&
                   name.find("..") == std::string_view::npos;
        }
    }
    return false;
}

Reply methodNotAllowed(const char* allowed) {
    Reply reply = RequestRouter::refusal(405, std::string("use ") + allowed + " here");
    reply.headers.emplace_back("Allow", allowed);
    return reply;
}

} // namespace

// The prefix has 13 characters and the id 32, so a path shorter than 45 cannot match. The id must
// be lower-case hex.
std::optional<WindowTarget> windowTarget(std::string_view path) {
    if (!path.starts_with(windowsPrefix) || path.size() < windowsPrefix.size() + windowIdLength) {
        return std::nullopt;
    }
    std::string_view id = path.substr(windowsPrefix.size(), windowIdLength);
    if (id.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = path.substr(windowsPrefix.size() + windowIdLength);
    // Without this, a 33-character id would be read as a valid id followed by a stray action.
    if (!rest.empty() && rest.front() != '/') {
        return std::nullopt;
    }
    // Drops the slash, so "/tree" gives "tree"; no rest and a lone "/" both give the empty action.
    return WindowTarget{std::string(id), std::string(rest.empty() ? rest : rest.substr(1))};
}

// io, ui and registry are held by reference, and queued closures capture this, so all of them must
// outlive any pending request.
RequestRouter::RequestRouter(boost::asio::io_context& io, UiThread& ui, WindowRegistry& registry,
                             HostPolicy hostPolicy, RouterOptions options)
    : io_(io), ui_(ui), registry_(registry), hostPolicy_(std::move(hostPolicy)),
      options_(std::move(options)) {}

Reply RequestRouter::refusal(int status, const std::string& reason) {
    return {status, jsonText({{"error", reason}})};
}

std::optional<Reply> RequestRouter::checkHostAndOrigin(const Request& request) const {
    std::string_view host = request[http::field::host];
    if (!hostPolicy_.allowsHost(host)) {
        return refusal(421, "this server answers only to its own address");
    }
    // find tells a missing Origin from an empty one. A request without the header passes; one that
    // has it must satisfy the policy for this host.
    auto origin = request.find(http::field::origin);
    if (origin != request.end() && !hostPolicy_.allowsOrigin(origin->value(), host)) {
        return refusal(403, "requests from other sites are refused");
    }
    return std::nullopt;
}

void RequestRouter::handle(const Request& request, ReplyHandler done) {
    if (auto refused = checkHostAndOrigin(request)) {
        return done(std::move(*refused));
    }
    std::string path = pathOf(request.target());
    bool get = request.method() == http::verb::get;
    bool post = request.method() == http::verb::post;
    if (path == "/") {
        if (!get) {
            return done(methodNotAllowed("GET"));
        }
        Reply page{200, pageShell(options_.title), "text/html; charset=utf-8"};
        // frame-ancestors, base-uri and form-action do not fall back to default-src, so each has
        // to be spelled out.
        page.headers.emplace_back("Content-Security-Policy",
                                  "default-src 'self'; style-src 'self' "
                                  "'unsafe-inline'; img-src 'self' data:; frame-ancestors 'none'; "
                                  "base-uri 'none'; form-action 'none'");
        return done(std::move(page));
    }
    if (path == "/favicon.ico") {
        return done(Reply{204, "", ""});
    }
    if (path == "/api/health") {
        return done(get ? Reply{200, R"({"status":"ok"})"} : methodNotAllowed("GET"));
    }
    if (path == "/api/windows") {
        return post ? handleNewWindow(request, std::move(done)) : done(methodNotAllowed("POST"));
    }
    if (auto target = windowTarget(path)) {
        return handleWindowRequest(request, *target, std::move(done));
    }
    if (get && isAssetPath(path)) {
        // Asset names carry no leading slash: "/assets/app.css" is looked up as "assets/app.css".
        // An unknown name drops to the 404 below.
        if (auto asset = findAsset(path.substr(1))) {
            return done(Reply{200, std::string(asset->bytes), std::string(asset->contentType)});
        }
    }
    done(refusal(404, "not found"));
}

// Picks the work here but runs it only through withWindow. Wrong methods and unknown actions are
// answered before any lookup, so those replies don't depend on whether the window exists.
void RequestRouter::handleWindowRequest(const Request& request, const WindowTarget& target,
                                        ReplyHandler done) {
    std::string token(request["X-Window-Token"]);
    bool get = request.method() == http::verb::get;
    bool post = request.method() == http::verb::post;
    if (target.action == "events") {
        return post ? handleEvent(target.id, token, request.body(), std::move(done))
                    : done(methodNotAllowed("POST"));
    }
    std::function<Reply(WindowSession&)> work;
    if (target.action.empty() && get) {
        work = [](WindowSession& session) {
            return Reply{200, answerText(wholePage(*session.window))};
        };
    } else if (target.action == "tree" && get) {
        work = [](WindowSession& session) {
            Window& window = *session.window;
            const Element& tree = window.tree();
            return Reply{200, treeJson(tree, window.revision())};
        };
    } else if (target.action == "close" && post) {
        work = [this](WindowSession& session) {
            // Passes a copy of the id, so the argument does not depend on the session that is
            // being closed.
            registry_.close(std::string(session.id));
            return Reply{200, R"({"closed":true})"};
        };
    } else if (target.action == "socket") {
        return done(refusal(426, "this address takes a WebSocket upgrade"));
    } else if (target.action.empty() || target.action == "tree") {
        // GET was handled above, so only other methods get here; the same goes for POST and
        // "close" below.
        return done(methodNotAllowed("GET"));
    } else if (target.action == "close") {
        return done(methodNotAllowed("POST"));
    } else {
        return done(refusal(404, "not found"));
    }
    withWindow(target.id, token, std::move(work), std::move(done));
}

// No token is asked for, since this call hands it out: the reply is the whole page plus the id and
// token that later requests must present. A malformed body is refused before a window is opened.
void RequestRouter::handleNewWindow(const Request& request, ReplyHandler done) {
    SizeClass sizeClass;
    try {
        sizeClass = parseNewWindowRequest(request.body());
    } catch (const MalformedEvent& error) {
        return done(refusal(400, std::string("malformed request: ") + error.what()));
    }
    onUiThread(
        [this, sizeClass]() {
            WindowSession* session = registry_.open(sizeClass);
            if (session == nullptr) {
                return refusal(503, "too many open windows; close one and try again");
            }
            json body = wholePage(*session->window);
            body["id"] = session->id;
            body["token"] = session->token;
            return Reply{201, jsonText(body)};
        },
        std::move(done));
}

void RequestRouter::handleEvent(const std::string& id, const std::string& token, std::string body,
                                ReplyHandler done) {
    EventRequest event;
    try {
        event = parseEventRequest(body, {options_.maxTextBytes, maxKeyBytes});
    } catch (const MalformedEvent& error) {
        return done(refusal(400, std::string("malformed event: ") + error.what()));
    }
    // Captures copies because the delayed path runs after this call has returned. It moves done
    // away, so it may be called only once.
    auto perform = [this, id, token, event, done = std::move(done)]() mutable {
        withWindow(
            id, token,
            [event](WindowSession& session) { return performEvent(event, *session.window); },
            std::move(done));
    };
    if (options_.eventDelay.count() == 0) {
        return perform();
    }
    // The handler holds the timer's own pointer; otherwise the timer would be destroyed on return,
    // which cancels the wait.
    auto timer = std::make_shared<boost::asio::steady_timer>(io_, options_.eventDelay);
    timer->async_wait([timer, perform = std::move(perform)](auto) mutable { perform(); });
}

void RequestRouter::admitSocket(const Request& request, const WindowTarget& target,
                                ReplyHandler done) {
    if (auto refused = checkHostAndOrigin(request)) {
        return done(std::move(*refused));
    }
    // The work does nothing but answer 101, as withWindow has by then done the lookup and token
    // check.
    withWindow(
        target.id, socketToken(request),
        [](WindowSession&) {
            return Reply{101, ""};
        },
        std::move(done));
}

// The header wins over the subprotocols, and the first "token." entry wins among those: "chat,
// token.ab12" gives "ab12". With neither, the result is empty and withWindow answers 403.
std::string RequestRouter::socketToken(const Request& request) {
    if (auto header = request["X-Window-Token"]; !header.empty()) {
        return std::string(header);
    }
    std::string_view protocols = request[http::field::sec_websocket_protocol];
    while (!protocols.empty()) {
        size_t comma = protocols.find(',');
        std::string_view protocol = protocols.substr(0, comma);
        while (protocol.starts_with(' ')) {
            protocol.remove_prefix(1);
        }
        while (protocol.ends_with(' ')) {
            protocol.remove_suffix(1);
        }
        if (protocol.starts_with("token.")) {
            return std::string(protocol.substr(6));
        }
        // The npos case needs its own branch: npos + 1 wraps to 0, which would keep the same list
        // and loop forever.
        protocols = comma == std::string_view::npos ? "" : protocols.substr(comma + 1);
    }
    return {};
}

// An empty token is refused without a trip to the UI thread. The lookup happens inside the closure
// because the registry belongs to that thread, and session is used only once access is Granted.
void RequestRouter::withWindow(const std::string& id, const std::string& token,
                               std::function<Reply(WindowSession&)> work, ReplyHandler done) {
    if (token.empty()) {
        return done(refusal(403, "missing the window token header"));
    }
    onUiThread(
        [this, id, token, work = std::move(work)]() {
            WindowSession* session = nullptr;
            switch (registry_.access(id, token, session)) {
            case WindowRegistry::Access::UnknownWindow:
                return refusal(404, "unknown window; it was closed or released");
            case WindowRegistry::Access::WrongToken:
                return refusal(403, "wrong window token");
            case WindowRegistry::Access::Granted:
                break;
            }
            return work(*session);
        },
        std::move(done));
}

// A timeout answers the client but does not stop the work: a queued event may still be applied
// after its 503, and its late reply is dropped.
void RequestRouter::onUiThread(std::function<Reply()> work, ReplyHandler done) {
    // Whichever comes first answers: the UI thread's reply or the answer timeout.
    struct Pending {
        ReplyHandler done;
        boost::asio::steady_timer timer;
        // An empty done marks the request as answered. It is cleared before the call, so a second
        // answer, even one made from inside the handler, does nothing.
        void answer(Reply reply) {
            if (done) {
                timer.cancel();
                std::exchange(done, nullptr)(std::move(reply));
            }
        }
    };
    auto pending =
        std::make_shared<Pending>(Pending{std::move(done), boost::asio::steady_timer(io_)});
    pending->timer.expires_after(options_.answerTimeout);
    // Cancelling the timer also runs this handler, with an error set, so only a real expiry sends
    // the 503. The captured pointer keeps Pending alive meanwhile.
    pending->timer.async_wait([pending](boost::system::error_code error) {
        if (!error) {
            pending->answer(refusal(503, "the app did not answer in time"));
        }
    });
    bool queued = ui_.post([this, pending, work = std::move(work)]() {
        Reply reply;
        try {
            reply = work();
        } catch (const std::exception& error) {
            reply = refusal(500, std::string("the app failed: ") + error.what());
        }
        // Goes back through io_ so that done and the timer are touched on the I/O thread alone,
        // which is why Pending needs no lock.
        boost::asio::post(io_, [pending, reply = std::move(reply)]() mutable {
            pending->answer(std::move(reply));
        });
    });
    // Answers at once when the queue takes no work, instead of leaving the client to wait for the
    // timeout.
    if (!queued) {
        pending->answer(refusal(503, "the app is shutting down"));
    }
}

} // namespace platform::ui::web
