#pragma once

#include <fcntl.h>
#include <spawn.h>

namespace platform::appkit {

// The descriptor changes a program gets when it is spawned.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    void duplicate(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }
    // Output to descriptor `to` is discarded.
    void openNull(int to) {
        posix_spawn_file_actions_addopen(&actions_, to, "/dev/null", O_WRONLY, 0);
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

} // namespace platform::appkit
