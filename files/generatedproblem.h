// A generated puzzle as a problem: its words as the problem lines, one word a line and the sum
// last, and as annotations who made it, its solution and its difficulty. The command-line
// tool writes this as a problem file; the window puts it into its memos.
#pragma once

#include "generator/puzzlegenerator.h"
#include "problemfile.h"

#include <string_view>

namespace veltrum {

// `madeBy` (UTF-8) names the tool in the first annotation line, "作問: " and the name.
ProblemFileContent generatedProblem(const GeneratedPuzzle& puzzle, std::string_view madeBy);

// The one solution as one line: "9567 + 1085 = 10652".
std::string solutionLine(const GeneratedPuzzle& puzzle);

} // namespace veltrum
