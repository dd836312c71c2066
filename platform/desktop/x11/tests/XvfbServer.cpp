/*
 * Starts and stops the processes the tests depend on. spawn() forks and executes a command, and
 * waitFor() collects its exit status; ChildProcess adds a pipe from which lines are read, and
 * XvfbServer adds a display number and two monitors. Both classes own their process through pid_,
 * where -1 means there is nothing left to signal or wait for.
 */
#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::desktop::testing {

namespace {

// A negative outputFd leaves the child's output where the test's goes, and a negative closeInChild
// closes nothing. The args only point into argv's strings, which outlive the fork.
pid_t spawn(const std::vector<std::string>& argv, const Environment& environment, int outputFd,
            int closeInChild) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // A test that crashes takes its server and client along instead of leaving them behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Runs after the fork, so the test's own environment stays as it is.
        for (const auto& [name, value] : environment) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
        if (outputFd >= 0) {
            // The copies made by dup2 lack the close-on-exec flag, so they survive execvp even
            // when the pipe's own descriptors do not.
            dup2(outputFd, STDOUT_FILENO);
            dup2(outputFd, STDERR_FILENO);
        }
        if (closeInChild >= 0) {
            close(closeInChild);
        }
        execvp(args[0], args.data());
        // Reached only when execvp fails; 127 is what a shell reports for a command it cannot
        // find. _exit skips the exit handlers and stream buffers inherited from the test.
        _exit(127);
    }
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A process ended by a signal gives 128 plus its number, as in a shell: SIGTERM, 15, gives
    // 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& environment) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = spawn(argv, environment, pipeFds[1], pipeFds[0]);
    // While the test held a write end of its own, read() would never report the end of the child's
    // output.
    close(pipeFds[1]);
    output_ = pipeFds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        waitFor(pid_);
    }
    if (output_ >= 0) {
        close(output_);
    }
}

std::optional<std::string> ChildProcess::nextLine(std::chrono::seconds patience) {
    while (true) {
        // Serves lines already read before asking for more, since one read may bring several:
        // "ready\nfo" returns "ready" and keeps "fo" for the next call. Text after the last
        // newline is not returned when the output ends.
        auto newline = buffered_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffered_.substr(0, newline);
            buffered_.erase(0, newline + 1);
            return line;
        }
        pollfd fd{output_, POLLIN, 0};
        // The wait starts anew with each poll, so patience limits a silence and not the whole
        // call.
        int ready = poll(&fd, 1, static_cast<int>(patience.count() * 1000));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char chunk[512];
        ssize_t got = read(output_, chunk, sizeof chunk);
        if (got <= 0) {
            return std::nullopt;
        }
        buffered_.append(chunk, static_cast<std::size_t>(got));
    }
}

std::optional<std::string> ChildProcess::lineStartingWith(const std::string& prefix) {
    // Lines before the match are consumed and cannot be read again.
    while (auto line = nextLine()) {
        if (line->starts_with(prefix)) {
            return line;
        }
    }
    return std::nullopt;
}

int ChildProcess::wait() {
    int status = waitFor(pid_);
    // The id may be reused once the process is collected, so the destructor must not signal it.
    pid_ = -1;
    return status;
}

XvfbServer::XvfbServer(int monitorWidth, int monitorHeight) {
    // The write end is Xvfb's to keep across exec.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // -displayfd makes Xvfb pick a free display number and write it once it accepts clients;
    // -noreset keeps the monitors when the last client leaves.
    const std::string w = std::to_string(monitorWidth), h = std::to_string(monitorHeight);
    pid_ =
        spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
               std::to_string(2 * monitorWidth) + "x" + h + "x24", "-nolisten", "tcp", "-noreset"},
              {}, -1, pipeFds[0]);
    // With this copy closed, the loop below sees the end of the pipe if Xvfb exits without writing
    // a number, instead of blocking forever.
    close(pipeFds[1]);
    std::string number;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        // The destructor does not run for a constructor that throws, so the process has to be
        // ended here.
        kill();
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    display_ = ":" + number;
    // At 96 dots per inch.
    const std::string size = w + "/" + std::to_string(monitorWidth * 254 / 960) + "x" + h + "/" +
                             std::to_string(monitorHeight * 254 / 960);
    // The star marks the primary monitor. "Left" is tied to the output "screen" and "*Right" to
    // none; its offset of one monitor's width fills the other half of the double-width screen.
    if (run({"xrandr", "--setmonitor", "Left", size + "+0+0", "screen"}) != 0 ||
        run({"xrandr", "--setmonitor", "*Right", size + "+" + w + "+0", "none"}) != 0) {
        kill();
        throw std::runtime_error("xrandr could not set the monitors (x11-xserver-utils)");
    }
}

XvfbServer::~XvfbServer() {
    kill();
}

int XvfbServer::run(const std::vector<std::string>& argv) const {
    return waitFor(spawn(argv, {{"DISPLAY", display_}}, -1, -1));
}

void XvfbServer::kill() {
    // SIGTERM: the server drops every client at once but still removes its lock and socket.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        waitFor(pid_);
        pid_ = -1;
    }
}

} // namespace platform::desktop::testing
