/*
 * Decides whether a request's Host and Origin headers name this server. Both are lowercased and
 * compared as text, with no name lookup, which is why the bound address is kept in the lowercase,
 * bracketed form a Host header uses. The port is checked before the name. The Origin check only
 * compares the two headers with each other, so it means something only for a Host that has been
 * accepted.
 */
#include "platform/ui/web/HostPolicy.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>

namespace platform::ui::web {

namespace {

std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isIpv4(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool isBracketedIpv6(const std::string& text) {
    if (text.size() < 3 || text.front() != '[' || text.back() != ']') {
        return false;
    }
    in6_addr address{};
    return inet_pton(AF_INET6, text.substr(1, text.size() - 2).c_str(), &address) == 1;
}

// The host part as it appears in a Host header: IPv6 addresses in brackets.
std::string hostHeaderForm(const std::string& host) {
    in6_addr address{};
    if (inet_pton(AF_INET6, host.c_str(), &address) == 1) {
        return "[" + lowercase(host) + "]";
    }
    return lowercase(host);
}

} // namespace

HostPolicy::HostPolicy(std::string boundHost, int port)
    : boundHost_(hostHeaderForm(boundHost)), port_(port),
      boundToAll_(boundHost == "0.0.0.0" || boundHost == "::") {}

bool HostPolicy::allowsHost(std::string_view hostHeader) const {
    std::string header = lowercase(hostHeader);
    std::string name = header;
    size_t colon = header.rfind(':');
    // The last colon separates a port only if no ']' follows it: "[::1]:8080" splits into "[::1]"
    // and "8080", while the colons of "[::1]" belong to the address.
    bool hasPort = colon != std::string::npos && header.find(']', colon) == std::string::npos;
    if (hasPort) {
        name = header.substr(0, colon);
        if (header.substr(colon + 1) != std::to_string(port_)) {
            return false;
        }
    } else if (port_ != 80) {
        // Without a port the header means HTTP's default, 80.
        return false;
    }
    return allowsName(name);
}

bool HostPolicy::allowsName(std::string_view name) const {
    std::string text(name);
    if (text == "localhost" || text == "127.0.0.1" || text == "[::1]" || text == boundHost_) {
        return true;
    }
    return boundToAll_ && (isIpv4(text) || isBracketedIpv6(text));
}

bool HostPolicy::allowsOrigin(std::string_view origin, std::string_view hostHeader) const {
    return lowercase(origin) == "http://" + lowercase(hostHeader);
}

} // namespace platform::ui::web
