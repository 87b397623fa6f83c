// The deduction engine: solves an addition puzzle the way a person does, in small steps that
// each say why, and grades it by the hardest step it needs. Read this header first.
//
//     Explanation e = explainPuzzle(lines);
//     for (const Step& step : e.steps) { ... step.sentence ... }   // code page 932
//     gradeName(e.grade);                                           // 初級 .. 難問
//
// Lines are the problem memo's lines as code page 932 bytes, read as the addition engine reads
// them (solver/engine.h). The state is the candidate digits of every symbol and the possible
// carries of every column; each step narrows it by one rule, the simplest rule that still
// moves first:
//
//     level 1  the sum's first symbol, alone in the top column, is the last carry;
//              a word's first symbol is not 0; a fixed symbol's digit leaves the others
//     level 2  a column's sum keeps only the digits and carries some choice completes
//     level 3  with ten symbols, a digit only one symbol can take; pairs and triples of
//              symbols that share as many candidates as they are; two neighbouring
//              columns read as one sum
//     level 4  casting out nines over a run of columns whose end carries are known
//     level 5  a case split on the symbol with the fewest candidates, each digit followed
//              until it contradicts or solves; a contradicting digit is removed in one step
//
// Nothing is removed that belongs to a solution. A puzzle with one solution ends at it; one
// without ends at the contradiction; one with several ends by naming the cases that remain.
// Plain C++20; nothing here touches a window, a file or a global.
#pragma once

#include "solver/engine.h"
#include "solver/puzzlegrid.h"
#include "text/linesview.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum::deduction {

enum class Rule {
    LastCarry,       // the sum's first symbol is the carry out of the column below
    LeadingNotZero,  // the first symbol of a word is not 0
    Single,          // a fixed symbol's digit is no other symbol's
    ColumnSum,       // a column's sum with its carries
    HiddenSingle,    // every digit is used and only one symbol can take this one
    NakedPair,       // two symbols with the same two candidates
    ColumnPair,      // two neighbouring columns as one sum, the carry between them unknown
    NakedTriple,     // three symbols with three candidates among them
    CastingOutNines, // remainders by 9 over a run of columns
    CaseSplit,       // a symbol tried digit by digit
};

int ruleLevel(Rule rule);
// A short name in ASCII, for machine-read output: "last-carry", "column-sum", ...
std::string_view ruleId(Rule rule);

using DigitMask = std::uint16_t; // bit d: digit d

struct LetterChange {
    int letter = 0;        // 1 .. letterCount
    DigitMask removed = 0; // digits the step took away
    DigitMask left = 0;    // candidates after the step
};

struct CarryChange {
    int place = 0; // the carry out of this column (1 = units)
    std::uint16_t removed = 0;
    std::uint16_t left = 0;
};

struct Step {
    Rule rule = Rule::Single;
    int level = 1;
    std::vector<int> columns; // the columns the step reads, 1 = units
    std::vector<int> letters; // the symbols it reads
    std::vector<LetterChange> changes;
    std::vector<CarryChange> carryChanges;
    // Symbols the step leaves with one digit, with it: {letter, digit}.
    std::vector<std::array<int, 2>> fixed;
    std::string sentence; // code page 932
    // The step ends the puzzle: it found no solution remains, or that several do.
    bool contradiction = false;
    bool severalSolutions = false;
    // Candidates of every symbol after the step, index 1 .. letterCount.
    std::array<DigitMask, maxLetters + 1> candidatesAfter{};
};

enum class Outcome { Solved, NoSolution, SeveralSolutions, Cancelled };

enum class Grade { Beginner, Intermediate, Advanced, Expert };
std::string_view gradeName(Grade grade); // 初級 中級 上級 難問, code page 932
std::string_view gradeId(Grade grade);   // beginner, intermediate, advanced, expert

struct ExplainOptions {
    // Polled while branches are followed; once true the call returns with Cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

struct Explanation : ReadOutcome {
    PuzzleGrid grid;
    std::array<std::string, maxLetters + 1> letterNames; // code page 932, index 1 .. letterCount
    std::vector<Step> steps;
    Outcome outcome = Outcome::Solved;
    // With Solved: each symbol's digit, index 1 .. letterCount (-1 unused).
    LetterDigits solution{};
    Grade grade = Grade::Beginner;
    int hardestLevel = 0;
    int caseSplits = 0;           // steps of the case split rule
    bool nestedSplit = false;     // a branch needed a further split to contradict
    std::int64_t branchNodes = 0; // states propagated inside branches
};

Explanation explainPuzzle(LinesView lines, const ExplainOptions& options = {});

// The grade of a path with this hardest level and these splits: 初級 needs no rule above level
// 2, 中級 none above level 4, 上級 up to three case splits whose branches contradict at
// once, 難問 more, or a branch that needs a split of its own.
Grade gradeFor(int hardestLevel, int caseSplits, bool nestedSplit);

} // namespace veltrum::deduction
