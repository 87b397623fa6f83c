#include "solvestatus.h"

#include "text/messages.h"

namespace veltrum {

std::string solutionCountLine(std::size_t solutionCount) {
    if (solutionCount == 0) {
        return std::string(text::noSolution);
    }
    if (solutionCount == 1) {
        return std::string(text::uniqueSolution);
    }
    return std::to_string(solutionCount) + std::string(text::manySolutionsTail);
}

std::vector<std::string> solveStatusLines(const SolveResult& result) {
    // A list cut short by want of memory was dropped whole, and the number of solutions is
    // unknown: no count is claimed.
    if (result.outOfMemory) {
        return {std::string(text::outOfMemory)};
    }
    return {solutionCountLine(result.solutions.size()), result.parseMessage};
}

} // namespace veltrum
