// `tavello serve` as a user starts it: it prints its address and shows the greeting screen to
// browsers over HTTP; a faulty command line gets the usage and status 2.
#include "platform/ui/web/tests/TestClient.h"

#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using nlohmann::json;
using platform::ui::web::testing::TestClient;

// The app running as its own process, until the test ends.
class ServedApp {
public:
    // Starts the executable with stdout and stderr on one pipe, whose read end stays in output_. A
    // failed pipe or spawn is recorded as a test failure, not thrown.
    explicit ServedApp(std::vector<std::string> arguments) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        arguments.insert(arguments.begin(), TAVELLO_EXECUTABLE);
        std::vector<char*> argv;
        // argv points into the strings of `arguments`, which must not change from here until
        // posix_spawn has returned.
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        // The child gets this one variable and nothing of the test's environment, so the English
        // texts expected below do not depend on the machine's locale.
        std::string locale = "LC_ALL=en_US.UTF-8";
        std::vector<char*> env{locale.data(), nullptr};
        EXPECT_EQ(
            posix_spawn(&pid_, TAVELLO_EXECUTABLE, &actions, nullptr, argv.data(), env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        // If the parent kept a write end, read() would never report the end of the output, and
        // finish() would run into its timeout.
        close(out[1]);
        output_ = out[0];
    }
    ~ServedApp() {
        // After finish() the child is already reaped and its pid may belong to another process, so
        // no signal may go to it.
        if (!exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        close(output_);
    }
    ServedApp(const ServedApp&) = delete;
    ServedApp& operator=(const ServedApp&) = delete;

    // What the app wrote until its first line ended (or it closed its output), waiting at most
    // 30 seconds.
    std::string firstLine() {
        std::string text;
        char c = 0;
        while (text.find('\n') == std::string::npos) {
            pollfd ready{output_, POLLIN, 0};
            // Reads one byte at a time, so that nothing after the line break is taken from the
            // pipe and finish() still gets it.
            if (poll(&ready, 1, 30000) != 1 || read(output_, &c, 1) != 1) {
                break;
            }
            text += c;
        }
        return text;
    }
    // Only sends the signal; finish() then collects the remaining output and the status.
    void terminate() { kill(pid_, SIGTERM); }
    // Everything the app writes until it ends, and its exit status; one that is still running
    // after 30 seconds is stopped and gets status -1.
    std::pair<std::string, int> finish() {
        std::string text;
        char buffer[512];
        for (;;) {
            pollfd ready{output_, POLLIN, 0};
            if (poll(&ready, 1, 30000) != 1) {
                // SIGKILL cannot be caught, so the waitpid below returns, and a death by signal
                // makes the status -1.
                kill(pid_, SIGKILL);
                break;
            }
            ssize_t count = read(output_, buffer, sizeof buffer);
            if (count <= 0) {
                break;
            }
            text.append(buffer, static_cast<size_t>(count));
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    bool exited_ = false;
};

// Depth-first search of the element tree: the first match wins, and an empty string means that
// neither the element nor its descendants carry the identifier. Each element visited without a
// match must have a "children" member, since operator[] on a const json cannot add one.
std::string keyOf(const json& element, const std::string& identifier) {
    if (element.value("identifier", "") == identifier) {
        return element["key"];
    }
    for (const auto& child : element["children"]) {
        if (auto key = keyOf(child, identifier); !key.empty()) {
            return key;
        }
    }
    return {};
}

TEST(TavelloServe, PrintsItsAddressAndServesTheGreetingScreen) {
    // Port 0 lets the system pick a free port; the line the app prints is where the test learns
    // which.
    ServedApp app({"serve", "--port", "0"});
    std::smatch address;
    // `address` refers into this string, so the string has to live as long as the matches are
    // used.
    std::string line = app.firstLine();
    ASSERT_TRUE(std::regex_search(line, address, std::regex(R"(http://127\.0\.0\.1:(\d+)/)")))
        << line;
    TestClient client(std::stoi(address[1]));

    auto page = client.get("/");
    EXPECT_NE(page.body.find("<title>Tavello</title>"), std::string::npos);

    auto opened = client.post("/api/windows", R"({"width": 390})");
    ASSERT_EQ(opened.status, 201) << opened.body;
    json window = json::parse(opened.body);
    std::string html = window["html"];
    EXPECT_NE(html.find("data-testid=\"textField\""), std::string::npos) << html;
    EXPECT_NE(html.find("Say hello"), std::string::npos) << html;

    platform::ui::web::testing::Headers token{{"X-Window-Token", window["token"]}};
    auto tree = client.get("/api/windows/" + std::string(window["id"]) + "/tree", token);
    json tap = {{"revision", window["revision"]},
                {"action", "tap"},
                {"key", keyOf(json::parse(tree.body)["tree"], "button")}};
    auto tapped =
        client.post("/api/windows/" + std::string(window["id"]) + "/events", tap.dump(), token);
    ASSERT_EQ(tapped.status, 200) << tapped.body;
    EXPECT_NE(tapped.body.find("Hello, stranger!"), std::string::npos) << tapped.body;

    // A stop signal ends it cleanly.
    app.terminate();
    auto [output, status] = app.finish();
    // 0 needs a normal exit: a process that SIGTERM itself had killed would give -1.
    EXPECT_EQ(status, 0) << output;
}

TEST(TavelloServe, ASecondServerOnABusyPortFailsClearly) {
    ServedApp first({"serve", "--port", "0"});
    std::smatch address;
    std::string line = first.firstLine();
    ASSERT_TRUE(std::regex_search(line, address, std::regex(R"(http://127\.0\.0\.1:(\d+)/)")))
        << line;
    // The port is busy because `first` still runs; its destructor stops it only when the test
    // ends.
    ServedApp second({"serve", "--port", address[1].str()});
    auto [output, status] = second.finish();
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("address already in use"), std::string::npos) << output;
    // The failed second start left the first server answering.
    EXPECT_EQ(TestClient(std::stoi(address[1])).get("/").status, 200);
}

TEST(TavelloServe, FaultyCommandLineGetsTheUsage) {
    // No command, a port that is not a number, and an unknown option; each app has to end without
    // being signalled.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {}, {"serve", "--port", "eighty"}, {"serve", "--colour", "red"}}) {
        ServedApp app(arguments);
        auto [output, status] = app.finish();
        EXPECT_EQ(status, 2) << output;
        EXPECT_NE(output.find("usage: tavello serve"), std::string::npos) << output;
    }
}

} // namespace
