// veltrum-cli make: hidden-digit puzzles with exactly one solution, printed as their layouts,
// and as problem files, a PDF or SVG sheets on request.
#pragma once

#include <span>
#include <string_view>

namespace veltrum::cli {

// The arguments after "make". 0 when every puzzle asked for was made and written, 1 when the
// run ended with fewer (a theme too strict for the sizes), 2 for a usage or file error.
int runMake(std::span<const std::string_view> arguments);

} // namespace veltrum::cli
