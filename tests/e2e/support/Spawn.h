#pragma once

// Starts a helper program of an e2e test without a shell, one of its output streams sent to
// /dev/null (or to the file `into`, for what the helper says when it fails). Returns the child's pid,
// or -1 when it could not be started.

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

inline pid_t SpawnQuiet(std::vector<std::string> command, int silencedFd, const std::string& into = "/dev/null") {
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, silencedFd, into.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}
