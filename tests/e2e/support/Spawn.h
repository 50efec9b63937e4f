#pragma once

// Starts a helper program of an e2e test without a shell, one of its output streams sent to
// /dev/null. Returns the child's pid, or -1 when it could not be started.

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

inline pid_t SpawnQuiet(std::vector<std::string> command, int silencedFd) {
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, silencedFd, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}
