// The HTTP side of the web host, driven over loopback: windows, events and every refusal.
#include "platform/ui/web/tests/ServerFixture.h"

#include <gtest/gtest.h>

namespace web = platform::ui::web;
using nlohmann::json;

namespace {

using namespace web::testing;

// The token travels in a header, the revision and action in the body. The answer comes back
// unchecked, so the caller decides which status is right.
Response postEvent(TestClient& client, const OpenWindow& window, const json& event) {
    return client.post("/api/windows/" + window.id + "/events", event.dump(),
                       tokenHeader(window.token));
}

// The markup an answer carries, whole or in patches.
std::string markupOf(const json& answer) {
    // A whole page has "html" at the top level; any other answer must have "patches", because
    // `answer` is const and a missing key cannot be inserted.
    if (answer.contains("html")) {
        return answer["html"];
    }
    std::string out;
    for (const auto& patch : answer["patches"]) {
        // A patch without "html" adds nothing to the text.
        out += patch.value("html", "");
    }
    return out;
}

// Sends a tap, a text change and a size class change in turn, each carrying the revision from the
// answer before it, the first one that from opening the window.
TEST(Server, AnEventChangesTheWindowAndAnswersWithWhatChangedOnThePage) {
    RunningServer server;
    auto client = server.client();
    OpenWindow window = openWindow(client);
    json before = tree(client, window);
    // The starting value is pinned here so that the 5 read after the tap can only come from the
    // tap.
    EXPECT_EQ(valueOf(before["tree"], "Discount"), "0");

    auto response = postEvent(client, window,
                              {{"revision", window.revision},
                               {"action", "tap"},
                               {"key", keyOf(before["tree"], "DiscountButton")}});
    ASSERT_EQ(response.status, 200) << response.body;
    json page = json::parse(response.body);
    EXPECT_GT(page["revision"].get<uint64_t>(), window.revision);
    EXPECT_EQ(page["base"], window.revision) << "patches for the page the event was made on";
    // The closing quote is part of the search text; without it, "DiscountButton" would match as
    // well.
    EXPECT_NE(markupOf(page).find("data-testid=\"Discount\""), std::string::npos);
    EXPECT_EQ(markupOf(page).find("data-testid=\"DiscountButton\""), std::string::npos)
        << "the button did not change";
    // Reads the tree again, because the markup alone would not show the value the window now
    // holds.
    EXPECT_EQ(valueOf(tree(client, window)["tree"], "Discount"), "5");

    // Each keystroke reaches the bound property.
    response = postEvent(client, window,
                         {{"revision", page["revision"]},
                          {"action", "setText"},
                          {"key", keyOf(before["tree"], "Discount")},
                          {"text", "50"}});
    ASSERT_EQ(response.status, 200) << response.body;
    // The key came from the tree read before the tap, so this also checks that a key still works
    // after the revision has moved on.
    EXPECT_EQ(valueOf(tree(client, window)["tree"], "Discount"), "50");

    // A new width draws the whole page again, as does a re-sync.
    page = json::parse(response.body);
    // This event names no element, since it concerns the window as a whole.
    response = postEvent(
        client, window,
        {{"revision", page["revision"]}, {"action", "sizeClass"}, {"sizeClass", "compact"}});
    ASSERT_EQ(response.status, 200) << response.body;
    // get<std::string>() throws when "html" is missing, so an answer made of patches fails here
    // too.
    EXPECT_NE(json::parse(response.body)["html"].get<std::string>().find("window compact"),
              std::string::npos);
    auto whole = client.get("/api/windows/" + window.id, tokenHeader(window.token));
    ASSERT_EQ(whole.status, 200);
    EXPECT_TRUE(json::parse(whole.body).contains("html"));
}

// Sends a table of requests that must each be refused with their own status and a JSON reason,
// then compares the window with the state read before the first of them.
TEST(Server, RefusesBadEventsWithAReasonAndChangesNothing) {
    // The limits are small so that short inputs cross them one at a time: 101 characters of text
    // exceed 100 but fit in a 4096-byte body, while 5000 spaces exceed the body limit.
    RunningServer server({.maxBodyBytes = 4096, .maxTextBytes = 100});
    auto client = server.client();
    OpenWindow window = openWindow(client);
    // The second window supplies a token that is genuine but belongs elsewhere.
    OpenWindow other = openWindow(client);
    json before = tree(client, window);
    std::string discountButton = keyOf(before["tree"], "DiscountButton");
    std::string disabledField = keyOf(before["tree"], "BasePrice");
    json tap = {{"revision", window.revision}, {"action", "tap"}, {"key", discountButton}};
    std::string eventsPath = "/api/windows/" + window.id + "/events";

    struct Refusal {
        const char* what;
        int status;
        Headers headers;
        std::string path;
        std::string body;
    };
    // The variants start from a valid tap and alter one field, so that field alone can cause the
    // refusal.
    json stale = tap;
    // One above the current revision: a mismatch ahead of the window gets 409 too.
    stale["revision"] = window.revision + 1;
    json unknownElement = tap;
    unknownElement["key"] = "root/nothing";
    json tooLongText = {{"revision", window.revision},
                        {"action", "setText"},
                        {"key", keyOf(before["tree"], "Discount")},
                        {"text", std::string(101, '9')}};
    // Well-formed and aimed at a real element, so the answer is 422 rather than the 400 for a
    // malformed event.
    json tapWhereNotAccepted = {
        {"revision", window.revision}, {"action", "setOn"}, {"key", discountButton}, {"on", true}};
    // Some rows break more than one rule, and their status then fixes which check wins. The
    // foreign Host row carries no token, yet expects 421 and not 403.
    const std::vector<Refusal> refusals = {
        {"no token", 403, {}, eventsPath, tap.dump()},
        {"wrong token", 403, tokenHeader(other.token), eventsPath, tap.dump()},
        {"unknown window", 404, tokenHeader(window.token),
         "/api/windows/0123456789abcdef0123456789abcdef/events", tap.dump()},
        {"not JSON", 400, tokenHeader(window.token), eventsPath, "{tap"},
        {"unknown action", 400, tokenHeader(window.token), eventsPath,
         R"({"revision":1,"action":"launch","key":"x"})"},
        {"text too long", 400, tokenHeader(window.token), eventsPath, tooLongText.dump()},
        {"body too large", 413, tokenHeader(window.token), eventsPath, std::string(5000, ' ')},
        {"stale revision", 409, tokenHeader(window.token), eventsPath, stale.dump()},
        {"unknown element", 422, tokenHeader(window.token), eventsPath, unknownElement.dump()},
        {"action the element does not take", 422, tokenHeader(window.token), eventsPath,
         tapWhereNotAccepted.dump()},
        {"disabled element", 422, tokenHeader(window.token), eventsPath,
         json{{"revision", window.revision},
              {"action", "setText"},
              {"key", disabledField},
              {"text", "1"}}
             .dump()},
        {"foreign Host",
         421,
         {{"Host", "evil.example:" + std::to_string(server.port())}},
         eventsPath,
         tap.dump()},
        {"foreign Origin",
         403,
         {{"X-Window-Token", window.token}, {"Origin", "http://evil.example"}},
         eventsPath,
         tap.dump()},
    };
    for (const auto& refusal : refusals) {
        Headers headers = refusal.headers;
        auto response = client.post(refusal.path, refusal.body, headers);
        // Status 0 means no answer at all, so there is no body to examine and the test stops.
        ASSERT_NE(response.status, 0) << refusal.what;
        EXPECT_EQ(response.status, refusal.status) << refusal.what << ": " << response.body;
        // With exceptions off, a body that is not JSON gives a discarded value, and the check
        // below fails with the row's name instead of a throw. is_object() is tested first because
        // indexing another kind of value would throw.
        auto reason = json::parse(response.body, nullptr, false);
        EXPECT_TRUE(reason.is_object() && reason.contains("error") &&
                    !reason["error"].get<std::string>().empty())
            << refusal.what << ": " << response.body;
    }
    json after = tree(client, window);
    // An equal revision shows that a refused event does not count as a change, even when the tree
    // looks the same.
    EXPECT_EQ(after["revision"], before["revision"]);
    EXPECT_EQ(after["tree"], before["tree"]);
    EXPECT_EQ(valueOf(after["tree"], "Discount"), "0");
}

TEST(Server, WindowsAreSeparateAndBoundedAndCanBeClosed) {
    RunningServer server({.maxWindows = 2});
    auto client = server.client();
    OpenWindow first = openWindow(client, 390);
    OpenWindow second = openWindow(client, 1024);
    // Posted directly because openWindow expects 201, and this third window goes over the limit of
    // 2.
    auto refused = client.post("/api/windows", R"({"width":800})");
    EXPECT_EQ(refused.status, 503) << refused.body;

    // A tap in one window leaves the other alone.
    json firstTree = tree(client, first);
    // The answer is dropped; the effect is read from both trees below.
    postEvent(client, first,
              {{"revision", first.revision},
               {"action", "tap"},
               {"key", keyOf(firstTree["tree"], "DiscountButton")}});
    EXPECT_EQ(valueOf(tree(client, first)["tree"], "Discount"), "5");
    EXPECT_EQ(valueOf(tree(client, second)["tree"], "Discount"), "0");

    auto closed = client.post("/api/windows/" + first.id + "/close", "", tokenHeader(first.token));
    EXPECT_EQ(closed.status, 200);
    // The token that worked a moment ago now gets 404 rather than 403, as the window itself is
    // gone.
    auto gone = client.get("/api/windows/" + first.id + "/tree", tokenHeader(first.token));
    EXPECT_EQ(gone.status, 404);
    // Closing one of the two windows freed a place, so the request refused above now succeeds.
    EXPECT_EQ(client.post("/api/windows", R"({"width":800})").status, 201);
}

TEST(Server, IdleWindowsMakeRoomForNewOnes) {
    // With a timeout of zero the first window already counts as idle when the second is opened, so
    // it gives way where the previous test got a 503.
    RunningServer server({.maxWindows = 1, .idleTimeout = std::chrono::seconds(0)});
    auto client = server.client();
    OpenWindow first = openWindow(client);
    // openWindow itself checks for the 201.
    openWindow(client);
    auto gone = client.get("/api/windows/" + first.id, tokenHeader(first.token));
    EXPECT_EQ(gone.status, 404);
}

TEST(Server, ServesThePageAndItsAssetsWithSafeHeaders) {
    RunningServer server;
    auto client = server.client();
    auto page = client.get("/");
    ASSERT_EQ(page.status, 200);
    // Looks for one directive within the policy, so others may stand beside it.
    EXPECT_NE(page.header("Content-Security-Policy").find("default-src 'self'"), std::string::npos);
    EXPECT_EQ(page.header("X-Content-Type-Options"), "nosniff");
    for (const char* asset : {"/assets/app.js", "/assets/app.css", "/assets/idiomorph.js",
                              "/licenses/tabler-icons.txt"}) {
        auto response = client.get(asset);
        EXPECT_EQ(response.status, 200) << asset;
        EXPECT_FALSE(response.body.empty()) << asset;
    }
    // TestClient sends the path as written, without resolving the dots, so the server has to deal
    // with them.
    EXPECT_EQ(client.get("/assets/../Server.cpp").status, 404);
    EXPECT_EQ(client.get("/assets/missing.js").status, 404);
}

} // namespace
