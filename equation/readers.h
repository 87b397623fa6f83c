// The reader of each form of an equation puzzle: from the content lines to the puzzle's words,
// its equations for the search, its rows as printed and its form's rows for the reference.
// Each fails at the first fault, by line and column. The caller numbers the unknowns
// (WordBuilder::finish) and compiles the search afterwards.
#pragma once

#include "linechars.h"
#include "puzzlemodel.h"
#include "wordbuilder.h"

#include <vector>

namespace veltrum::equation::detail {

// Which reader the lines are for, from their shape alone; the reader then finds the faults.
PuzzleForm formOfLines(const std::vector<ContentLine>& lines);

void readEquationLines(const std::vector<ContentLine>& lines, WordBuilder& words,
                       CompiledPuzzle& puzzle);
void readLongMultiplication(const std::vector<ContentLine>& lines, WordBuilder& words,
                            CompiledPuzzle& puzzle);
void readLongDivision(const std::vector<ContentLine>& lines, WordBuilder& words,
                      CompiledPuzzle& puzzle);
void readColumnSum(const std::vector<ContentLine>& lines, WordBuilder& words,
                   CompiledPuzzle& puzzle);

} // namespace veltrum::equation::detail
