#pragma once

#include <string>
#include <string_view>

namespace platform::ui::web {

// Which Host and Origin headers the server answers. A page reached under a foreign name (DNS
// rebinding) or a request sent from another site must not reach a window.
class HostPolicy {
public:
    // `boundHost` is the address the server listens on ("127.0.0.1", "::1", "0.0.0.0").
    HostPolicy(std::string boundHost, int port);

    // Accepted: localhost, the loopback addresses, and the bound address, each with the port. When
    // bound to every interface, any IP literal with the port (never a name other than localhost).
    bool allowsHost(std::string_view hostHeader) const;

    // An Origin, when the browser sends one, must be this server as named by the Host header.
    bool allowsOrigin(std::string_view origin, std::string_view hostHeader) const;

private:
    bool allowsName(std::string_view name) const;

    std::string boundHost_;
    int port_;
    bool boundToAll_;
};

} // namespace platform::ui::web
