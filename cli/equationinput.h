// The lines of an equation puzzle as the command line gets them: from a file, from standard
// input, or from the -e arguments; always handed on as code page 932, as the engine reads.
#pragma once

#include "arguments.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veltrum::cli {

// Why the lines could not be read. The message is UTF-8 and, when it concerns a place in the
// text, starts with that place ("3行目 5文字目: ").
struct InputFailure {
    std::string message;
    int error = 0; // errno of a failed file operation, or 0
};

// The most an equation file may hold, as much as a problem file.
inline constexpr std::size_t maxEquationFileBytes = std::size_t{1} << 20;

// Reads a file ("-": standard input) to its end (refusing one of more than
// maxEquationFileBytes) and splits it into lines (line feeds, with an
// optional carriage return before each). A UTF-8 file (a byte order mark is skipped) is
// converted; a code page 932 file passes unchanged.
std::optional<std::vector<std::string>> readEquationFile(const std::string& path, Encoding encoding,
                                                         InputFailure& failure);

// The lines of the -e arguments: each argument one line, or several when it holds line feeds.
// utf8: the arguments are UTF-8 and are converted; otherwise they are code page 932.
std::optional<std::vector<std::string>>
equationArgumentLines(std::span<const std::string> arguments, bool utf8, InputFailure& failure);

} // namespace veltrum::cli
