// veltrum-cli generate, the generate mode: finds puzzles with exactly one solution from a word
// list.
#pragma once

#include <span>
#include <string_view>

namespace veltrum::cli {

// Runs "veltrum-cli generate" on the arguments after "generate": one puzzle a line on
// standard output ("A B C", a tab, the difficulty), and with --problem-files one problem file
// per puzzle. 0 when the run ended as asked (all found, or the number asked for), 2 for a
// usage error, a missing word list, or a file that could not be written.
int runGenerate(std::span<const std::string_view> arguments);

} // namespace veltrum::cli
