// The inside of a parsed equation puzzle: words, equations as programs, the search plan, and
// what the renderers need to print the puzzle as it was written.
#pragma once

#include "engine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veltrum::equation::detail {

// A cell of a word: an unknown (symbol or hidden digit) or a fixed digit.
// cell >= 0: unknown number; cell < 0: the fixed digit -1 - cell.
using Cell = int;
constexpr Cell fixedDigitCell(int digit) {
    return -1 - digit;
}
constexpr bool isFixed(Cell cell) {
    return cell < 0;
}
constexpr int fixedDigit(Cell cell) {
    return -1 - cell;
}

struct Word {
    std::vector<Cell> cells; // from the units digit up
};

enum class Op : std::uint8_t { Push, Add, Sub, Mul, Div };

// One step of a postfix program; `word` only for Push.
struct Instr {
    Op op = Op::Push;
    int word = 0;
};
using Program = std::vector<Instr>;

// An equation of sums and differences (of words, each perhaps times a fixed number), as
// left − right = constant + Σ coefficient × digit.
struct LinearTerm {
    int unknown = 0;
    int firstLevel = 0;                 // the lowest place the unknown takes in the equation
    __int128 coefficient = 0;           // never 0
    std::vector<std::uint64_t> byDigit; // coefficient × d modulo base^levels, d = 0 .. base - 1
};
struct LinearForm {
    std::vector<LinearTerm> terms;     // by firstLevel
    std::vector<std::size_t> levelEnd; // terms with firstLevel ≤ k: terms[0 .. levelEnd[k])
    __int128 constant = 0;             // from the fixed digits
    std::uint64_t constantModulo = 0;  // constant modulo base^levels, as a non-negative value
};

// One equation as the search checks it: program evaluates left − right, which must be 0.
struct Equation {
    std::vector<int> words;       // the words the program reads (indices, no repeats)
    Program program;              // left − right
    std::vector<Program> nonZero; // divisors that must not be 0 (from rewritten divisions)
    bool exactOnly = false;       // still holds a division: checked only once fully known
    // left − right < 0 rather than = 0 (a remainder below its divisor): checked by bounds and
    // once fully known, never modulo.
    bool below = false;
    std::vector<int> unknowns; // the unknowns it reads, no repeats
    // Every word's largest value fits the interval arithmetic, or the equation is linear.
    bool boundsUsable = false;
    // Sums and differences of words, each perhaps times a fixed number.
    bool linear = false;
    LinearForm form; // when linear
};

// What to check once the unknown of a step has its digit.
struct Check {
    enum Kind : std::uint8_t {
        Modular, // left ≡ right modulo base^(level + 1), from the words' low level + 1 digits
        Bounds,  // left − right can still be 0, given the ranges of the undecided cells
        Exact,   // every unknown of the equation is decided: left = right exactly
    };
    Kind kind = Exact;
    int equation = 0;
    int level = 0; // Modular only
    int slot = 0;  // Bounds only: its own number, 0 .. boundsSlots - 1
    // Modular only: the levels lowestLevel .. level are first reached at this check's step.
    int lowestLevel = 0;
};

struct Step {
    int unknown = 0;
    std::vector<Check> checks; // in the order to run them: modular by level, exact, bounds
};

// A row of the puzzle as a solution prints it: pieces, each the digits of a word or a fixed
// text. Equations are a row each; a layout is its rows top to bottom, rules included.
struct PrintedPiece {
    int word = -1;    // the word's digits, when not negative
    std::string text; // else this text
};
struct PrintedRow {
    std::vector<PrintedPiece> pieces; // none for a rule
    // The mark that leads the row (× + −): in the one-line form before the pieces and a blank,
    // in the fixed-pitch view of a layout flush left.
    std::string mark;
    // The fixed-pitch view of a layout: columns from the layout's right edge to the row's end,
    // and for a rule its width in columns (0: the layout's whole width).
    int shift = 0;
    int ruleWidth = 0;

    bool isRule() const { return pieces.empty(); }
};

// The rows of a long-multiplication layout (indices into words).
struct MultiplicationRows {
    int multiplicand = 0;
    int multiplier = 0;
    std::vector<int> partials; // from the multiplier's units digit up; empty for one digit
    int product = 0;
};

// The rows of a long-division layout (indices into words).
struct DivisionRows {
    int quotient = 0;
    int divisor = 0;
    int dividend = 0;
    // One step per quotient digit that is not 0, from the left: the product of the divisor and
    // that digit, and what is left after its subtraction with the digits brought down.
    struct Step {
        int product = 0;
        int position = 0; // its quotient digit's, from the units (the quotient word's cell)
        int rest = 0;
    };
    std::vector<Step> steps; // the last step's rest is the remainder
};

// The rows of a column addition or subtraction (indices into words).
struct ColumnSumRows {
    struct Term {
        int word = 0;
        char sign = 0; // '+' or '-' as written before the row, or none; '-' subtracts
    };
    std::vector<Term> terms; // from the top
    int sum = 0;
};

// A source equation for the reference semantics: programs over the words as written.
struct SourceEquation {
    Program left;
    Program right;
};

struct CompiledPuzzle {
    Rules rules;
    int symbolCount = 0;
    int hiddenCount = 0;
    std::vector<std::string> symbolTexts; // folded, code page 932
    std::vector<Word> words;   // the words as written first, then words the layout derives
    int writtenWordCount = 0;  // words 0 .. writtenWordCount - 1 are as written
    std::vector<int> minDigit; // per unknown: 1 when it heads a written word (and the rules
                               // forbid leading zeros), else 0

    // As written, for rendering and for the reference.
    PuzzleForm form = PuzzleForm::Equations;
    std::vector<PrintedRow> printed;             // every form
    std::vector<SourceEquation> sourceEquations; // Equations
    MultiplicationRows multiplication;           // LongMultiplication
    DivisionRows division;                       // LongDivision
    ColumnSumRows columnSum;                     // ColumnSum

    // The search's view.
    std::vector<Equation> equations;
    std::vector<Step> plan;        // every unknown once, in the order the search decides
    std::vector<Check> rootChecks; // checks that need no unknown: run once before the search
    int boundsSlots = 0;           // bounds checks in the plan
    int modularLevels = 0;         // the largest k with base^k ≤ 2^62
};

// Compiles the search's equations and plan; called by the parser once the words are read.
void compileSearchPlan(CompiledPuzzle& puzzle);

} // namespace veltrum::equation::detail
