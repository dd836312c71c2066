// Runs a command in an accessibility session of its own (Xvfb, session bus, accessibility bus)
// and stops the session afterwards; the bridge's Java tests on AT-SPI run through it.
//
//   accessibility-session COMMAND [ARGUMENTS...]
#include "../AccessibilitySession.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: accessibility-session COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    try {
        platform::desktop::testing::AccessibilitySession session;
        pid_t child = fork();
        if (child == 0) {
            execvp(argv[1], argv + 1);
            std::perror(argv[1]);
            _exit(127);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "accessibility-session: %s\n", error.what());
        return 1;
    }
}
