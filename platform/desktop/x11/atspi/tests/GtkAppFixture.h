/*
 * Gives tests a running GTK app in a private session and the helpers to inspect it. SetUp opens
 * the desktop, starts the app, reads its pid from its output and waits until the accessibility bus
 * lists it. After that, elements are found by walking the tree from the application, and their
 * attributes are read through the desktop. Notifications go into an inbox that a mutex guards, so
 * they may arrive on another thread than the one that waits for them.
 */
#pragma once

#include "AccessibilitySession.h"
#include "platform/desktop/MainRunLoop.h"
#include "platform/desktop/x11/X11Desktop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace platform::desktop {

// Readable values in failure messages.
inline void PrintTo(const Value& value, std::ostream* out) {
    // GoogleTest finds this function through the namespace of Value. Kinds without a branch of
    // their own print only their index in the variant.
    std::visit(
        [out, &value](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                *out << '"' << v << '"';
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int64_t> ||
                                 std::is_same_v<T, double>) {
                *out << v;
            } else if constexpr (std::is_same_v<T, ElementRef>) {
                *out << "element " << v.pid << "/" << v.node;
            } else if constexpr (std::is_same_v<T, Point>) {
                *out << "point " << v.x << "," << v.y;
            } else if constexpr (std::is_same_v<T, AXError>) {
                *out << "error " << static_cast<int>(v);
            } else {
                *out << "value of kind " << value.storage.index();
            }
        },
        value.storage);
}

} // namespace platform::desktop

namespace platform::desktop::testing {

// One notification as the observer's callback got it; the last field records whether the callback
// ran on the main run loop's thread.
struct Delivery {
    ElementRef element;
    std::string notification;
    std::int64_t refcon;
    bool onMainRunLoop;
};

// What an observer received, in order, for the test thread to wait on.
class Inbox {
public:
    // The callback holds references to this inbox and to the loop, so both must outlive the
    // observer that uses it.
    Observer::Callback callback(MainRunLoop& loop) {
        return [this, &loop](const ElementRef& element, const std::string& notification,
                             std::int64_t refcon) {
            std::lock_guard guard(lock_);
            received_.push_back({element, notification, refcon, loop.isCurrentThread()});
            arrived_.notify_all();
        };
    }

    // The next delivery; none when nothing comes (a guard against hanging, not a measure).
    std::optional<Delivery> next() {
        std::unique_lock guard(lock_);
        // The predicate is checked before waiting too, so a delivery that came earlier is returned
        // at once, and a spurious wakeup does not end the wait.
        if (!arrived_.wait_for(guard, std::chrono::seconds(20),
                               [this] { return !received_.empty(); })) {
            return std::nullopt;
        }
        // Copied before the pop, which destroys the element that front() refers to.
        Delivery first = received_.front();
        received_.pop_front();
        return first;
    }

    // A delivery that has already arrived, without waiting.
    std::optional<Delivery> nextIfAny() {
        std::lock_guard guard(lock_);
        if (received_.empty()) {
            return std::nullopt;
        }
        Delivery first = received_.front();
        received_.pop_front();
        return first;
    }

private:
    // Guards received_, which the callback fills and the test thread empties.
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<Delivery> received_;
};

// The X11 desktop of a session of its own, with the GTK test window shown and registered on the
// accessibility bus.
class GtkAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        desktop = X11Desktop::open(loop, session.server().display(), error);
        ASSERT_TRUE(desktop) << error;
        app = std::make_unique<ChildProcess>(std::vector<std::string>{GTK_TEST_APP},
                                             session.environment());
        auto ready = app->lineStartingWith("ready ");
        ASSERT_TRUE(ready) << "the GTK test app did not start";
        // Skips the 6 characters of "ready ", so "ready 4711" gives 4711. The pid must be set
        // before waiting for registration, since application() is built from it.
        pid = std::stoi(ready->substr(6));
        ASSERT_TRUE(awaitRegistration()) << "the GTK test app never joined the accessibility bus";
    }

    // The toolkit joins the bus without waiting for the registry's answer, so the window may be up
    // before the application is listed: ask until it is (bounded, against hanging).
    bool awaitRegistration() {
        // 400 tries with 50 ms between them make about 20 seconds, plus the time of the queries.
        for (int attempt = 0; attempt < 400; ++attempt) {
            if (desktop->attributeValue(application(), "AXRole").ok()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    ElementRef application() const { return ElementRef::application(pid); }

    // A failed read marks the test as failed but does not stop it; the caller still gets the
    // result's value.
    Value attribute(const ElementRef& element, const std::string& name) {
        auto result = desktop->attributeValue(element, name);
        EXPECT_EQ(result.error, AXError::Success) << name;
        return result.value;
    }

    // The first element under `root` (the application when none), breadth first, that `matches`.
    std::optional<ElementRef> findWhere(const std::function<bool(const ElementRef&)>& matches,
                                        std::optional<ElementRef> root = std::nullopt) {
        // The queue starts with the root, so the root itself can match. Children join at the back,
        // so elements nearer the root are tried first.
        std::deque<ElementRef> pending{root.value_or(application())};
        while (!pending.empty()) {
            ElementRef element = pending.front();
            pending.pop_front();
            if (matches(element)) {
                return element;
            }
            auto children = desktop->attributeValue(element, "AXChildren");
            // An element whose children cannot be read counts as a leaf, and the search goes on
            // with the rest.
            if (children.ok()) {
                for (const Value& child : children.value.as<ValueArray>().items) {
                    pending.push_back(child.as<ElementRef>());
                }
            }
        }
        return std::nullopt;
    }

    // Elements that have no identifier, or fail to give one, simply do not match.
    std::optional<ElementRef> find(const std::string& identifier) {
        return findWhere([&](const ElementRef& element) {
            auto id = desktop->attributeValue(element, "AXIdentifier");
            return id.ok() && id.value == Value{identifier};
        });
    }

    // Searches the tree anew on each call. When nothing matches, the test is marked as failed and
    // an empty reference is returned, because a fatal assertion cannot be used in a function that
    // returns a value.
    ElementRef element(const std::string& identifier) {
        auto found = find(identifier);
        EXPECT_TRUE(found) << identifier << " is not in the application's tree";
        return found.value_or(ElementRef{});
    }

    // Members are destroyed in reverse order: the app goes first, then the desktop, then the loop
    // it was opened with, and the session that carries them last.
    AccessibilitySession session;
    MainRunLoop loop;
    std::unique_ptr<X11Desktop> desktop;
    std::unique_ptr<ChildProcess> app;
    int pid = 0;
};

} // namespace platform::desktop::testing
