// Loading a problem file for a mode of veltrum-cli, as the window's load command does.
#pragma once

#include "arguments.h"
#include "erroroutput.h"

#include "files/problemfile.h"

#include <optional>
#include <string>

namespace veltrum::cli {

// Loads the problem file at `path` ("-" reads standard input), code page 932 or UTF-8.
// Nothing after a failure, which has been reported on `errors`.
std::optional<ProblemFileContent> loadProblemFile(const std::string& path, Encoding encoding,
                                                  const ErrorOutput& errors);

} // namespace veltrum::cli
