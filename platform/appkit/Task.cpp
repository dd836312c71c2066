/*
 * Starts a child program with its three standard streams redirected, exchanges data with it over
 * pipes, and waits for its end. The order in run() matters: spawn, close the child's pipe ends in
 * this process, pump data in exchange() until no stream is left, and only then reap the child and
 * turn its wait status into one number.
 */
#include "platform/appkit/Task.h"

#include "platform/appkit/Pipe.h"
#include "platform/appkit/SpawnActions.h"
#include "platform/foundation/ObjCException.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::appkit {

namespace {

// Feeds input and drains both outputs together, so that neither side blocks on a full pipe.
void exchange(Pipe& inputPipe, std::string_view input, int outputFd, int errorFd,
              Task::Termination& termination) {
    // A negative descriptor marks a finished or unused stream: poll() skips such entries and
    // reports no events for them, and the loop ends once all three are negative. With discarded
    // output just the input side takes part.
    int inputFd = inputPipe.writeEnd();
    std::size_t written = 0;
    std::array<char, 4096> buffer{};
    while (inputFd >= 0 || outputFd >= 0 || errorFd >= 0) {
        std::array<pollfd, 3> fds{
            {{inputFd, POLLOUT, 0}, {outputFd, POLLIN, 0}, {errorFd, POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (inputFd >= 0 && fds[0].revents != 0) {
            // A ready pipe takes PIPE_BUF bytes without blocking; more could stall both sides.
            auto chunk = std::min<std::size_t>(PIPE_BUF, input.size() - written);
            // 200000 bytes with a PIPE_BUF of 4096 take at least 49 writes, the last one of 3392
            // bytes.
            auto count = ::write(inputFd, input.data() + written, chunk);
            written += count > 0 ? static_cast<std::size_t>(count) : 0;
            // A program that stops reading early makes the write fail, which ends the feeding just
            // as the last byte does; its outputs are still drained.
            if (count <= 0 || written == input.size()) {
                inputPipe.closeWrite(); // the end of input
                inputFd = -1;
            }
        }
        for (auto [index, target] : {std::pair{1, &termination.standardOutput},
                                     std::pair{2, &termination.standardError}}) {
            int& fd = index == 1 ? outputFd : errorFd;
            // Any event counts, not just POLLIN, because a closed pipe may report a bare hang-up,
            // and the read is what then finds the end of file.
            if (fd >= 0 && fds[index].revents != 0) {
                auto count = ::read(fd, buffer.data(), buffer.size());
                if (count > 0) {
                    target->append(buffer.data(), static_cast<std::size_t>(count));
                } else if (count == 0 || errno != EINTR) {
                    // fd refers to outputFd or errorFd, so this takes the stream out of the next
                    // poll() and the loop condition; nothing is closed here.
                    fd = -1;
                }
            }
        }
    }
}

} // namespace

Task::Termination Task::run(const std::string& program, const std::vector<std::string>& arguments,
                            Output output, std::string_view input) {
    Pipe inputPipe;
    Pipe outputPipe;
    Pipe errorPipe;
    SpawnActions actions;
    actions.duplicate(inputPipe.readEnd(), STDIN_FILENO);
    if (output == Output::Capture) {
        actions.duplicate(outputPipe.writeEnd(), STDOUT_FILENO);
        actions.duplicate(errorPipe.writeEnd(), STDERR_FILENO);
    } else {
        actions.openNull(STDOUT_FILENO);
        actions.openNull(STDERR_FILENO);
    }

    std::vector<char*> argv;
    // By convention the first argument is the program itself. The pointers borrow from the
    // caller's strings, which outlive the spawn call.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
    if (error != 0) {
        throw ObjCException("NSInvalidArgumentException", "launch path not accessible: " + program +
                                                              " (" + std::strerror(error) + ")");
    }
    // While this process held a write end of the output pipes, reading them would never reach end
    // of file and exchange() would not return.
    inputPipe.closeRead();
    outputPipe.closeWrite();
    errorPipe.closeWrite();
    if (input.empty()) {
        inputPipe.closeWrite();
    }

    // A reader that went away must not end this process.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    // Set after the spawn, since an ignored signal stays ignored in a started program.
    sigaction(SIGPIPE, &ignore, &previous);
    Termination termination;
    exchange(inputPipe, input, output == Output::Capture ? outputPipe.readEnd() : -1,
             output == Output::Capture ? errorPipe.readEnd() : -1, termination);
    sigaction(SIGPIPE, &previous, nullptr);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by SIGTERM (15) gives 143.
    termination.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return termination;
}

} // namespace platform::appkit
