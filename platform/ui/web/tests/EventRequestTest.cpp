// Reading the page's event bodies: everything that is not a well-formed event is refused.
#include "platform/ui/web/EventRequest.h"

#include <gtest/gtest.h>

namespace web = platform::ui::web;

namespace {

// Feeds JSON bodies to the two parsers and checks either the fields they return or that they throw
// MalformedEvent. Event bodies are read under the small limits set here, 16 bytes of text and 64
// of key, so that a short literal is enough to cross them. New-window bodies take no limits and
// yield just a size class.
const web::EventLimits limits{.maxTextBytes = 16, .maxKeyBytes = 64};

TEST(EventRequest, ReadsEachActionWithItsArguments) {
    auto tap = web::parseEventRequest(R"({"revision":7,"action":"tap","key":"root/0"})", limits);
    EXPECT_EQ(tap.revision, 7u);
    EXPECT_EQ(tap.action, web::EventAction::Tap);
    EXPECT_EQ(tap.elementKey, "root/0");

    // The text is 11 bytes in UTF-8, as ü and ß take two each, and so stays within the 16 allowed.
    // The escaped quotes must come back unescaped.
    auto text = web::parseEventRequest(
        R"({"revision":1,"action":"setText","key":"k","text":"Grüße \"x\""})", limits);
    EXPECT_EQ(text.action, web::EventAction::SetText);
    EXPECT_EQ(text.text, "Grüße \"x\"");

    auto on =
        web::parseEventRequest(R"({"revision":1,"action":"setOn","key":"k","on":true})", limits);
    EXPECT_TRUE(on.on);

    // A size class event concerns the window as a whole, so it is accepted without a key, whereas
    // a tap without one is refused in the next test.
    auto size = web::parseEventRequest(
        R"({"revision":2,"action":"sizeClass","sizeClass":"compact"})", limits);
    EXPECT_EQ(size.sizeClass, platform::ui::SizeClass::Compact);

    for (const char* action : {"swipeDelete", "dismiss", "back"}) {
        std::string body = std::string(R"({"revision":0,"key":"k","action":")") + action + "\"}";
        EXPECT_NO_THROW(web::parseEventRequest(body, limits)) << action;
    }
}

TEST(EventRequest, RefusesBodiesThatAreNotWellFormedEvents) {
    // Most bodies differ from an accepted one in a single point, so a failure names the rule that
    // was lost. The text marked too long has 17 bytes, one more than maxTextBytes.
    const char* bodies[] = {
        "",
        "not json",
        "[1,2]",
        R"("tap")",
        R"({"action":"tap","key":"k"})",                        // no revision
        R"({"revision":-1,"action":"tap","key":"k"})",          // negative revision
        R"({"revision":1.5,"action":"tap","key":"k"})",         // fractional revision
        R"({"revision":"1","action":"tap","key":"k"})",         // revision as text
        R"({"revision":1,"key":"k"})",                          // no action
        R"({"revision":1,"action":"explode","key":"k"})",       // unknown action
        R"({"revision":1,"action":"tap"})",                     // no key
        R"({"revision":1,"action":"tap","key":""})",            // empty key
        R"({"revision":1,"action":"tap","key":7})",             // key not a string
        R"({"revision":1,"action":"tap","key":"k","extra":1})", // unknown member
        R"({"revision":1,"action":"setText","key":"k"})",       // no text
        R"({"revision":1,"action":"setText","key":"k","text":"12345678901234567"})", // too long
        R"({"revision":1,"action":"setOn","key":"k","on":"yes"})",
        R"({"revision":1,"action":"sizeClass","sizeClass":"huge"})",
        R"({"revision":1,"action":"tap","key":"k","text":[[[[[1]]]]]})", // nested too deeply
        "{\"revision\":1,\"action\":\"setText\",\"key\":\"k\",\"text\":\"\xff\"}", // not UTF-8
    };
    for (const char* body : bodies) {
        EXPECT_THROW(web::parseEventRequest(body, limits), web::MalformedEvent) << body;
    }
    // One byte over maxKeyBytes, which tests the key's limit apart from the text's.
    std::string longKey(65, 'k');
    EXPECT_THROW(
        web::parseEventRequest(R"({"revision":1,"action":"tap","key":")" + longKey + "\"}", limits),
        web::MalformedEvent);
}

// The boundary is 700: that width is already Regular, while 699.5 is still Compact, so a
// fractional width must not be rounded up before it is compared. Negative, non-numeric and absent
// widths are refused rather than given a default.
TEST(EventRequest, NewWindowWidthDecidesTheSizeClass) {
    using platform::ui::SizeClass;
    EXPECT_EQ(web::parseNewWindowRequest(R"({"width":390})"), SizeClass::Compact);
    EXPECT_EQ(web::parseNewWindowRequest(R"({"width":699.5})"), SizeClass::Compact);
    EXPECT_EQ(web::parseNewWindowRequest(R"({"width":700})"), SizeClass::Regular);
    EXPECT_THROW(web::parseNewWindowRequest(R"({"width":-3})"), web::MalformedEvent);
    EXPECT_THROW(web::parseNewWindowRequest(R"({"width":"wide"})"), web::MalformedEvent);
    EXPECT_THROW(web::parseNewWindowRequest("{}"), web::MalformedEvent);
}

} // namespace
