// Which Host and Origin headers reach the server.
#include "platform/ui/web/HostPolicy.h"

#include <gtest/gtest.h>

namespace web = platform::ui::web;

namespace {

// One row of the table: a policy bound to `boundHost` on port 8080 must give `allowed` for
// `hostHeader`.
struct HostCase {
    const char* boundHost;
    const char* hostHeader;
    bool allowed;
};

TEST(HostPolicy, AnswersOnlyToItsOwnAddressAndLocalhost) {
    // `localhost.evil.example:8080` begins with an accepted name yet must fail, so a prefix match
    // is not enough.
    const HostCase cases[] = {
        {"127.0.0.1", "127.0.0.1:8080", true},
        {"127.0.0.1", "localhost:8080", true},
        {"127.0.0.1", "LOCALHOST:8080", true},
        {"127.0.0.1", "[::1]:8080", true},
        {"127.0.0.1", "127.0.0.1:9090", false}, // another port
        {"127.0.0.1", "127.0.0.1", false},      // no port while not on 80
        {"127.0.0.1", "evil.example:8080", false},
        {"127.0.0.1", "localhost.evil.example:8080", false},
        {"127.0.0.1", "192.168.1.5:8080", false},
        {"127.0.0.1", "", false},
        {"::1", "[::1]:8080", true},
        {"192.168.1.5", "192.168.1.5:8080", true},
        {"0.0.0.0", "192.168.1.5:8080", true}, // any address when bound to all
        {"0.0.0.0", "[fe80::1]:8080", true},
        {"0.0.0.0", "rebinding.example:8080", false}, // but never a foreign name
    };
    for (const auto& c : cases) {
        web::HostPolicy policy(c.boundHost, 8080);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the streamed
        // text tells which row failed.
        EXPECT_EQ(policy.allowsHost(c.hostHeader), c.allowed)
            << "bound to " << c.boundHost << ", Host: " << c.hostHeader;
    }
}

TEST(HostPolicy, OriginMustBeThisServer) {
    web::HostPolicy policy("127.0.0.1", 8080);
    EXPECT_TRUE(policy.allowsOrigin("http://127.0.0.1:8080", "127.0.0.1:8080"));
    EXPECT_FALSE(policy.allowsOrigin("http://evil.example", "127.0.0.1:8080"));
    // Browsers send the literal text `null` for opaque origins, such as sandboxed frames.
    EXPECT_FALSE(policy.allowsOrigin("null", "127.0.0.1:8080"));
    EXPECT_FALSE(policy.allowsOrigin("http://localhost:8080", "127.0.0.1:8080"));
}

} // namespace
