// Runs a piece of a test in a child process of its own, so that a fault that would hang, crash
// or exhaust the test program (a stack overflow, an endless read, a runaway write) ends only the
// child and is reported as a failure.
#pragma once

#include <csignal>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorevik::testsupport {

struct ChildLimits {
    unsigned seconds = 20;                // the child is killed by SIGALRM after this
    rlim_t fileBytes = 64 * 1024 * 1024;  // the largest file the child may write (SIGXFSZ)
    rlim_t memoryBytes = 2048ull * 1024 * 1024;  // address space; not set under the address sanitizer
};

// How the child ended: "ok", "exit N" or "signal NAME".
inline std::string RunInChild(const std::function<int()> &body, const ChildLimits &limits = {})
{
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("fork failed: ") + std::strerror(errno);
    if (child == 0) {
        ::alarm(limits.seconds);
        const rlimit file{limits.fileBytes, limits.fileBytes};
        ::setrlimit(RLIMIT_FSIZE, &file);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit memory{limits.memoryBytes, limits.memoryBytes};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        int code = 97;
        try {
            code = body();
        } catch (const std::exception &) {
            code = 98;
        } catch (...) {
            code = 99;
        }
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? "ok" : "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const char *name = ::sigabbrev_np(WTERMSIG(status));
        return std::string("signal ") + (name != nullptr ? name : std::to_string(WTERMSIG(status)).c_str());
    }
    return "ended oddly";
}

}  // namespace zorevik::testsupport
