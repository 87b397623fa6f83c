#include "generatedproblem.h"

#include "codec/cp932utf8.h"

namespace veltrum {
namespace {

// The fixed texts here are code page 932 whatever the name holds, so nothing is refused.
std::string cp932(std::string_view utf8) {
    return encodeCp932(utf8).bytes;
}

} // namespace

std::string solutionLine(const GeneratedPuzzle& puzzle) {
    std::string line;
    for (std::size_t i = 0; i < puzzle.solution.size(); ++i) {
        if (i > 0) {
            line += i + 1 == puzzle.solution.size() ? " = " : " + ";
        }
        line += puzzle.solution[i];
    }
    return line;
}

ProblemFileContent generatedProblem(const GeneratedPuzzle& puzzle, std::string_view madeBy) {
    ProblemFileContent problem;
    problem.problemLines = PackedLines(puzzleProblemLines(puzzle));
    problem.annotationLines = {
        cp932("作問: ") + cp932(madeBy),
        cp932("解: ") + solutionLine(puzzle),
        cp932("難易度 (探索したノード数): ") + std::to_string(puzzle.difficulty),
    };
    return problem;
}

} // namespace veltrum
