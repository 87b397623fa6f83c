// Runs part of a test in a forked child, for what must not touch the test process itself:
// resource limits, dropped privileges, a crash that is expected not to happen.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace veltrum::testing {

// Runs `body` in a child and returns the text it produced, or nothing when the child did not
// end normally (a crash, a signal). `why` then says what happened.
inline std::optional<std::string> runInChild(const std::function<std::string()>& body,
                                             std::string& why) {
    int ends[2];
    if (pipe(ends) != 0) {
        why = "pipe failed";
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child < 0) {
        why = "fork failed";
        return std::nullopt;
    }
    if (child == 0) {
        close(ends[0]);
        const std::string text = body();
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(ends[1], text.data() + done, text.size() - done);
            if (n <= 0) {
                _exit(1);
            }
            done += static_cast<std::size_t>(n);
        }
        _exit(0); // no atexit handlers: the test framework belongs to the parent
    }
    close(ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return text;
    }
    why = WIFSIGNALED(status)
              ? "the child was killed by signal " + std::to_string(WTERMSIG(status))
              : "the child exited with status " + std::to_string(WEXITSTATUS(status));
    return std::nullopt;
}

} // namespace veltrum::testing
