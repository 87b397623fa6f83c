// Runs the built command-line tool as a user would: through the shell, in the C locale, with its
// standard streams in files of a test's folder.
#pragma once

#include "tests/support/tempfolder.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace veltrum::testing {

struct CliOutcome {
    int status = -1; // the exit status, or -1 when a signal ended the run
    int signal = 0;  // the signal that ended it, if one did
    std::string out; // standard output, when captured
    std::string err;
};

// Runs `tool` with `arguments` (shell words, paths quoted) and `input` on standard input.
// Standard output is captured, or goes to `stdoutPath` when one is given; `environment` holds
// variable assignments put before the tool, as shell words. The streams go through the files
// "stdin", "stdout" and "stderr" in `folder`.
inline CliOutcome runCli(const std::string& tool, const TempFolder& folder,
                         const std::string& arguments, const std::string& input = {},
                         const std::string& stdoutPath = {}, const std::string& environment = {}) {
    const auto quoted = [](const std::string& path) { return "'" + path + "'"; };
    writeBytes(folder.path("stdin"), input);
    const std::string out = stdoutPath.empty() ? folder.path("stdout") : stdoutPath;
    const std::string command = "LC_ALL=C " + environment + " " + quoted(tool) + " " + arguments +
                                " <" + quoted(folder.path("stdin")) + " >" + quoted(out) + " 2>" +
                                quoted(folder.path("stderr"));
    const int result = std::system(command.c_str());
    CliOutcome outcome;
    if (WIFEXITED(result)) {
        outcome.status = WEXITSTATUS(result);
    } else if (WIFSIGNALED(result)) {
        outcome.signal = WTERMSIG(result);
    }
    outcome.out = stdoutPath.empty() ? readBytes(out) : std::string();
    outcome.err = readBytes(folder.path("stderr"));
    return outcome;
}

} // namespace veltrum::testing
