/*
 * Tests named notifications over the session bus in both directions. Posts from this process are
 * checked in its own observers and in the output of a listener process, and dbus-send plays the
 * foreign sender. Handlers queue what they hear in a Heard under its lock, and the test thread
 * takes the names out in order of arrival. A notification without a name is nullopt here and
 * "(none)" in the listener's output.
 */
#include "AccessibilitySession.h"
#include "platform/desktop/MainRunLoop.h"
#include "platform/desktop/x11/SessionBusNotifications.h"
#include "platform/desktop/x11/X11Desktop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>

namespace platform::desktop::testing {
namespace {

using Name = std::optional<std::string>;

// What one handler heard, for the test thread to wait on.
class Heard {
public:
    DistributedNotificationHandler handler(MainRunLoop& loop) {
        return [this, &loop](const Name& name) {
            std::lock_guard guard(lock_);
            names_.push_back(name);
            // Once a call comes on another thread this stays false, so a single check at the end
            // covers all calls so far.
            onLoop_ = onLoop_ && loop.isCurrentThread();
            arrived_.notify_all();
        };
    }

    // The next name; "timed out" when none comes (a guard against hanging, not a measure).
    Name next() {
        std::unique_lock guard(lock_);
        // The predicate is tested before waiting, so a name that arrived earlier is returned at
        // once and no wakeup is lost.
        if (!arrived_.wait_for(guard, std::chrono::seconds(20),
                               [this] { return !names_.empty(); })) {
            return "timed out";
        }
        Name first = names_.front();
        names_.pop_front();
        return first;
    }

    bool allOnLoop() {
        std::lock_guard guard(lock_);
        return onLoop_;
    }

private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<Name> names_;
    bool onLoop_ = true;
};

class DistributedTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        desktop = X11Desktop::open(loop, session.server().display(), error);
        ASSERT_TRUE(desktop) << error;
    }

    // Members are built in this order: the session sets the environment before the loop and the
    // desktop exist, and it is destroyed after both.
    AccessibilitySession session;
    MainRunLoop loop;
    std::unique_ptr<X11Desktop> desktop;
    Heard named, everything;
};

TEST_F(DistributedTest, PostedNotificationsReachThisProcessAndOthers) {
    ChildProcess listener({DISTRIBUTED_LISTENER}, session.environment());
    // The bus does not keep signals for late subscribers, so the listener must report that it is
    // subscribed before the first post.
    ASSERT_EQ(listener.nextLine(), "listening");
    desktop->addDistributedObserver("org.example.Saved", named.handler(loop));
    desktop->addDistributedObserver(std::nullopt, everything.handler(loop));

    desktop->postDistributedNotification("org.example.Saved");
    desktop->postDistributedNotification(std::nullopt);

    EXPECT_EQ(listener.nextLine(), "org.example.Saved");
    EXPECT_EQ(listener.nextLine(), "(none)");
    EXPECT_EQ(everything.next(), "org.example.Saved");
    EXPECT_EQ(everything.next(), std::nullopt);
    // The named handler heard its name only: the next notification it hears is the next post.
    EXPECT_EQ(named.next(), "org.example.Saved");
    desktop->postDistributedNotification("org.example.Saved");
    EXPECT_EQ(named.next(), "org.example.Saved");
    EXPECT_TRUE(named.allOnLoop() && everything.allOnLoop());
}

TEST_F(DistributedTest, NotificationsSentByAnotherProcessArrive) {
    desktop->addDistributedObserver(std::nullopt, everything.handler(loop));
    // Sends one signal and waits for the sender to end, so that successive calls reach the bus in
    // the order they are written.
    auto send = [this](std::vector<std::string> arguments) {
        std::vector<std::string> command{"dbus-send", "--session", "--type=signal",
                                         SessionBusNotifications::path,
                                         std::string(SessionBusNotifications::interface) + "." +
                                             SessionBusNotifications::member};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess sender(command, session.environment());
        // dbus-send says nothing for a signal: the end of its output is its end.
        EXPECT_EQ(sender.nextLine(), std::nullopt);
    };
    send({"string:org.example.Malformed"}); // not the signal's arguments: ignored
    // The boolean tells whether the string counts as a name: true delivers org.example.Remote,
    // false delivers nullopt.
    send({"boolean:true", "string:org.example.Remote"});
    send({"boolean:false", "string:"});
    // The malformed signal went out first, so hearing this name first shows that the other was
    // dropped and not queued.
    EXPECT_EQ(everything.next(), "org.example.Remote");
    EXPECT_EQ(everything.next(), std::nullopt);
}

} // namespace
} // namespace platform::desktop::testing
