#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// The id of a process that surely is gone: a child that exited at once and was waited for.
// Returns -1 when no child could be made.
inline pid_t DeadProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    if (child < 0) return -1;
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? child : -1;
}

}  // namespace test_support
