// Runs a command against an Xvfb of its own (the tests' two-monitor server) and stops the server
// afterwards: DISPLAY names the server and XVFB_PID its process, so that a test can end it.
//
//   x11-session [--monitor WIDTHxHEIGHT] COMMAND [ARGUMENTS...]
#include "../XvfbServer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    int first = 1, width = 1280, height = 1024;
    if (argc > 3 && std::string(argv[1]) == "--monitor") {
        std::sscanf(argv[2], "%dx%d", &width, &height);
        first = 3;
    }
    if (argc <= first || width <= 0 || height <= 0) {
        std::fprintf(stderr,
                     "usage: x11-session [--monitor WIDTHxHEIGHT] COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    try {
        platform::desktop::testing::XvfbServer server(width, height);
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("XVFB_PID", std::to_string(server.pid()).c_str(), 1);
        pid_t child = fork();
        if (child == 0) {
            execvp(argv[first], argv + first);
            std::perror(argv[first]);
            _exit(127);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "x11-session: %s\n", error.what());
        return 1;
    }
}
