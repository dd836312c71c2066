/*
 * Runs a child process with its standard output joined to a pipe, collects what it writes and
 * turns a bad end into a BundleError. The pipe is read to its end before the wait, because a child
 * that fills it blocks until someone reads. Pipe owns both descriptors and closes what is still
 * open when runProgram returns or throws.
 */
#include "launcher/bundler/Subprocess.h"

#include "launcher/bundler/BundleError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ketrix::bundler {

namespace {

class Pipe {
public:
    Pipe() {
        // O_CLOEXEC keeps the pipe's own descriptors out of the child; the duplicate made on its
        // standard output lacks the flag and survives the exec.
        if (pipe2(ends_, O_CLOEXEC) != 0) {
            throw BundleError(std::string("cannot create a pipe: ") + std::strerror(errno));
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    int end(int which) const { return ends_[which]; }
    void closeEnd(int which) {
        // The value -1 marks an end as closed, so the destructor does not close it a second time.
        if (ends_[which] >= 0) {
            close(ends_[which]);
            ends_[which] = -1;
        }
    }

private:
    int ends_[2] = {-1, -1};
};

} // namespace

std::string runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        // The pointers borrow from arguments, which must hold at least the program; posix_spawn
        // takes that as a path and does not search PATH.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    Pipe output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.end(1), STDOUT_FILENO);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        // posix_spawn returns the error number itself, so errno is not consulted here.
        throw BundleError("cannot run " + arguments[0] + ": " + std::strerror(started));
    }
    // While this process holds the write end open, read never reports the end of the output.
    output.closeEnd(1);

    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = read(output.end(0), buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno != EINTR) {
            break;
        }
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        }
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw BundleError(arguments[0] + " failed (" +
                          (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                             : std::string("killed by a signal")) +
                          ")");
    }
    return text;
}

} // namespace ketrix::bundler
