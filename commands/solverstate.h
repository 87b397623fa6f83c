// Everything the solver keeps between commands, owned by the window.
#pragma once

#include "solver/puzzlegrid.h"
#include "solver/solutionlist.h"

#include <string>
#include <vector>

namespace veltrum {

struct SolverState {
    PuzzleGrid grid;          // the puzzle read by the last solve, kept until the next one
    SolutionList solutions;   // the last solve's solutions and the one on view
    std::string parseMessage; // the reader's verdict on the last solve; empty when accepted
    // Memo1's lines as the last solve read them: a report is of these, whatever 問題 holds now.
    std::vector<std::string> solvedProblem;
    // The last solve ran out of memory while recording solutions: the list is empty and the
    // number of solutions unknown.
    bool outOfMemory = false;
};

} // namespace veltrum
