// The words of a puzzle and their unknowns, gathered in reading order while the lines are read:
// symbols numbered by first appearance, hidden digits after them by appearance.
#pragma once

#include "linechars.h"
#include "puzzlemodel.h"

#include <map>
#include <string>
#include <vector>

namespace veltrum::equation::detail {

class WordBuilder {
public:
    explicit WordBuilder(CompiledPuzzle& puzzle) : m_puzzle(puzzle) {}

    // One written word from its characters (leading character first); its index in the
    // puzzle's words.
    int addWord(const std::vector<const Char*>& chars, int line);

    // Numbers the unknowns: symbols first, then hidden digits, each in order of appearance;
    // sets the lowest digit of every unknown that heads a written word (in a long division,
    // of more than one digit).
    void finish();

private:
    // Hidden digits are numbered from here until finish() knows the number of symbols.
    static constexpr int hiddenTag = 1 << 20;

    Cell cellOf(const Char& c, int line);

    CompiledPuzzle& m_puzzle;
    std::map<std::string, int> m_symbols; // folded text → symbol number
    int m_hiddenCount = 0;
    std::vector<Cell> m_heads; // first cell of every written word
};

// A word the layout derives from written cells (a digit of a row, a row shifted by its place);
// its index in the puzzle's words. Call after the written words are all read.
int addDerivedWord(CompiledPuzzle& puzzle, std::vector<Cell> cells);

} // namespace veltrum::equation::detail
