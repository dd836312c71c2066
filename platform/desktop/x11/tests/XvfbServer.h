#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform::desktop::testing {

// Changes to a child's environment: a name with its value, or without one to remove it.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A child process whose standard output and error the test reads line by line.
class ChildProcess {
public:
    // Starts argv[0] (searched in PATH) with the environment changed as given.
    ChildProcess(const std::vector<std::string>& argv, const Environment& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The next line, or none when the process ends or says nothing for `patience` (a guard
    // against hanging, not a measure: the tests wait for what the process says).
    std::optional<std::string> nextLine(std::chrono::seconds patience = std::chrono::seconds(20));
    // Lines until one starts with `prefix`; that line, or none.
    std::optional<std::string> lineStartingWith(const std::string& prefix);
    // Exit status after waiting for the end.
    int wait();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
};

// An Xvfb of our own on a free display number with two monitors side by side: "Left" at 0,0 and
// the primary "Right" to its right, each 1280 × 1024 (on 338 × 270 mm) unless asked otherwise.
// Stopped by the destructor or by kill().
class XvfbServer {
public:
    explicit XvfbServer(int monitorWidth = 1280, int monitorHeight = 1024);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return display_; }
    pid_t pid() const { return pid_; }
    // Runs a command against this server and returns its exit status.
    int run(const std::vector<std::string>& argv) const;
    // Ends the server; its clients lose their connections.
    void kill();

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace platform::desktop::testing
