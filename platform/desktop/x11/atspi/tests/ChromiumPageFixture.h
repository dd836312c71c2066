#pragma once

#include "GtkAppFixture.h"
#include "platform/desktop/x11/atspi/AtspiAccessibility.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace platform::desktop::testing {

// A page shown in Chromium with renderer accessibility on, in a session of its own: what a
// GUI-test tool finds of it on the accessibility bus. Web elements carry their HTML id as the
// object attribute "id", which is their AXIdentifier.
class ChromiumPageTest : public GtkAppTest {
protected:
    void SetUp() override {
        std::string error;
        desktop = X11Desktop::open(loop, session.server().display(), error);
        ASSERT_TRUE(desktop) << error;
        // Chromium joins the bus only when the session has accessibility on when it starts.
        ASSERT_TRUE(AtspiAccessibility::isTrusted(true));
        folder = std::filesystem::temp_directory_path() /
                 ("quenta-chromium-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }

    void TearDown() override {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void show(const std::string& url) {
        app = std::make_unique<ChildProcess>(
            std::vector<std::string>{"chromium", "--no-sandbox", "--force-renderer-accessibility",
                                     "--no-first-run", "--disable-gpu", "--window-size=1024,768",
                                     "--user-data-dir=" + (folder / "profile").string(), url},
            session.environment());
        pid = app->pid();
        ASSERT_TRUE(awaitRegistration()) << "Chromium never joined the accessibility bus";
    }

    // A page is built by its script after loading, and the bus tells nothing of a page being
    // complete: look until the element is there (bounded, against hanging).
    std::optional<ElementRef> awaitElement(const std::string& identifier) {
        for (int attempt = 0; attempt < 150; ++attempt) {
            if (auto found = find(identifier)) {
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return std::nullopt;
    }

    bool has(const ElementRef& element, const std::string& attribute, const std::string& value) {
        auto read = desktop->attributeValue(element, attribute);
        return read.ok() && read.value == Value{value};
    }

    // A folder of this test's own, removed afterwards: the browser's profile and what else the
    // test needs.
    std::filesystem::path folder;
};

} // namespace platform::desktop::testing
