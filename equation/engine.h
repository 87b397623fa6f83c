// Equation puzzles, the front door: parse → search → render.
//
// An equation puzzle is one or more lines, each an equation `expression = expression` over
// words (+ − × ÷ and parentheses, the usual precedence), or one layout as printed (筆算): a
// long multiplication, a long division, a column addition or subtraction (PuzzleForm). A word
// is made of symbols (letters, kana, kanji, folded as the addition reader folds them), fixed
// digits and hidden digits (□ ？ ?, each its own unknown). Different symbols take different
// digits; a word never starts with 0 unless the rules allow it (a long division's rows of one
// digit may be 0, and the layouts but the multiplication refuse the rule); division must be
// exact.
//
// Every text in and out is code page 932 bytes, as in the rest of the engine.
//
// The order of solutions: ascending lexicographic order of the symbols' digits, the symbols
// taken in order of first appearance (lines from the top, each from the left), then of the
// hidden digits' digits in order of appearance. An Assignment lists the digits in exactly that
// order, so sorting assignments sorts solutions.
//
//     const auto parsed = equation::parsePuzzle(lines, {.base = 10});
//     if (parsed.error) { show(parsed.error->text()); return; }
//     equation::forEachSolution(*parsed.puzzle, [&](const equation::FoundSolution& s) {
//         print(equation::solutionLine(s.puzzle, s.digits));
//         return true; // false stops the search
//     });
//     equation::countSolutions(*parsed.puzzle, 2); // none, unique or several
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum::equation {

inline constexpr int minBase = 2;
inline constexpr int maxBase = 36;
inline constexpr int maxEquations = 14;   // equation lines in one puzzle
inline constexpr int maxWordLength = 31;  // characters of one word
inline constexpr int maxLineBytes = 4096; // bytes of one line of the text, comments included
inline constexpr int maxNesting = 100;    // parentheses open at once

struct Rules {
    int base = 10;                 // minBase .. maxBase
    bool allowLeadingZero = false; // lets a word start with 0 (and a one-character word be 0)
};

// Why a puzzle cannot be searched, and where. Lines count from 1 over the lines as given
// (blank and comment lines included); columns count characters from 1, a double-byte
// character being one. A fault that belongs to no line (an empty puzzle, a base out of range)
// has line 0 and column 0.
struct ParseError {
    int line = 0;
    int column = 0;
    std::string message; // Japanese, code page 932, e.g. 等号（＝）がありません。

    // "3行目 5文字目: <message>", or the message alone for line 0 (code page 932).
    std::string text() const;
};

// How a puzzle is written: lines of equations, or one of the layouts as printed (筆算), whose
// rows the engine reads as the equations they stand for.
enum class PuzzleForm : std::uint8_t {
    Equations,
    LongMultiplication, // multiplicand; × multiplier; rule; partial products; rule; product
    LongDivision,       // quotient; divisor ) dividend; a product and a remainder per digit
    ColumnSum,          // addends, the last led by + or −; rule; the sum
};

namespace detail {
struct CompiledPuzzle;
}

// A puzzle that parsed, with its search tables. Copies share one immutable body, so a copy can
// go to a worker thread while the window keeps its own.
class Puzzle {
public:
    int symbolCount() const;
    int hiddenCount() const;
    int unknownCount() const { return symbolCount() + hiddenCount(); }
    // The folded form of a symbol (one double-byte character), symbol 0 .. symbolCount - 1.
    const std::string& symbolText(int symbol) const;
    // The name of a hidden digit in listings: □1, □2, … for hidden 0, 1, …
    std::string hiddenName(int hidden) const;
    // The name of unknown i of an Assignment: a symbol's text, then the hidden digits' names.
    std::string unknownName(int unknown) const;
    // How the puzzle was written.
    PuzzleForm form() const;
    const Rules& rules() const;

    explicit Puzzle(std::shared_ptr<const detail::CompiledPuzzle> body) : m_body(std::move(body)) {}
    const detail::CompiledPuzzle& body() const { return *m_body; }

private:
    std::shared_ptr<const detail::CompiledPuzzle> m_body;
};

// Exactly one of the two is set.
struct ParseResult {
    std::optional<Puzzle> puzzle;
    std::optional<ParseError> error;
};

// Reads the lines (code page 932, one equation or one layout row each; blank lines and lines
// starting with # are skipped). No search runs. Never throws on bad input: every fault of the
// text is a ParseError (may throw std::bad_alloc).
ParseResult parsePuzzle(std::span<const std::string> lines, const Rules& rules = {});

// The digits of one solution, unknown by unknown (see the order above); each below the base.
using Assignment = std::vector<std::uint8_t>;
using AssignmentView = std::span<const std::uint8_t>;

struct Progress {
    double fraction = 0;        // 0 .. 1, rough and never decreasing
    std::int64_t solutions = 0; // found or handed out so far
};

struct SearchOptions {
    // forEachSolution and solvePuzzle stop after this many solutions; 0 = no limit.
    std::int64_t limit = 0;
    // Set from any thread to stop the search; it is polled often enough that the search
    // returns within a few milliseconds.
    const std::atomic<bool>* cancel = nullptr;
    // Called on the searching thread at most every 50 ms, and once with 1 at a complete end.
    std::function<void(const Progress&)> progress;
};

// One solution as the search hands it over; valid only during the callback.
struct FoundSolution {
    const Puzzle& puzzle;
    AssignmentView digits; // digit of each unknown, symbols then hidden digits
    std::int64_t number;   // position in the order of solutions, from 1
};

// Returns false to stop the search.
using SolutionCallback = std::function<bool(const FoundSolution&)>;

// Solutions handed over together, in the order of solutions; valid only during the callback.
// A caller that handles millions of them saves a call per solution.
struct SolutionBatch {
    const Puzzle& puzzle;
    std::span<const std::uint8_t> digits; // size × width digits, one solution after another
    std::size_t size;                     // solutions
    std::size_t width;                    // digits of one solution: puzzle.unknownCount()
    std::int64_t firstNumber;             // position of the first in the order of solutions

    AssignmentView operator[](std::size_t i) const { return digits.subspan(i * width, width); }
};

// Returns false to stop the search after this batch.
using BatchCallback = std::function<bool(const SolutionBatch&)>;

struct StreamResult {
    std::int64_t delivered = 0; // solutions handed to the callback
    bool stoppedEarly = false;  // the callback asked to stop
    bool limitReached = false;  // options.limit solutions were delivered: there may be more
    bool cancelled = false;     // the cancel flag was set
};

// Hands every solution to onSolution in the order of solutions, without keeping them: memory
// does not grow with the number of solutions. Whatever the callback throws passes out.
StreamResult forEachSolution(const Puzzle& puzzle, const SolutionCallback& onSolution,
                             const SearchOptions& options = {});
// The same, several solutions a call. A batch never goes past options.limit; delivered counts
// every solution of every batch handed over.
StreamResult forEachSolutionBatch(const Puzzle& puzzle, const BatchCallback& onBatch,
                                  const SearchOptions& options = {});

struct CountResult {
    std::int64_t count = 0;        // solutions found; never more than the limit
    bool limitReached = false;     // the search stopped at the limit: there may be more
    bool cancelled = false;        // count is then what was found before the cancel
    std::int64_t nodesVisited = 0; // search effort (digits tried); the same on every run
};

// Counts solutions, stopping as soon as `limit` are found; limit 0 counts them all. Limit 2
// tells none, unique or several. Faster than forEachSolution: no order is kept.
// options.limit is not used.
CountResult countSolutions(const Puzzle& puzzle, std::int64_t limit,
                           const SearchOptions& options = {});

// Parses and keeps every solution (up to options.limit) in order.
struct SolveResult {
    std::optional<ParseError> error; // set: nothing else is
    std::optional<Puzzle> puzzle;
    std::vector<Assignment> solutions;
    bool limitReached = false;
    bool cancelled = false; // the solutions are then those found before the cancel
};
SolveResult solvePuzzle(std::span<const std::string> lines, const Rules& rules = {},
                        const SearchOptions& options = {});

// One solution as one line (code page 932). Equations: every symbol and hidden digit replaced
// by its digit (digits above 9 as A–Z), operators in ASCII with a blank each side, equations
// joined by " ; ", e.g. "9567 + 1085 = 10652". A layout: its rows with their digits, the
// multiplier's as "× N", a column sum's led by "+ " or "- " as written, a long division's
// divisor row as "124 ) 12128316", the rules left out, joined by " ; ", e.g. "123 ; × 45 ;
// 615 ; 492 ; 5535".
std::string solutionLine(const Puzzle& puzzle, AssignmentView digits);

// The outcome of a search that ran to its end or to its limit, in the addition puzzle's words
// ("解はありません。", "一意解です。", "N個の解があります。"), or the note that the list stops at
// the limit.
std::string statusLine(std::int64_t count, bool limitReached);
// The same appended to `line`: a caller that prints millions of solutions reuses one buffer.
void appendSolutionLine(std::string& line, const Puzzle& puzzle, AssignmentView digits);

// Solution lines one after another, each as appendSolutionLine writes it followed by lineEnd,
// for a caller that prints millions: the line is kept from one call to the next and only the
// digits that changed are written into it, which for solutions in order is a few a line.
class SolutionLines {
public:
    explicit SolutionLines(const Puzzle& puzzle, std::string_view lineEnd = {});
    // Valid until the next call.
    std::string_view line(AssignmentView digits);
    // The lines of `count` solutions laid one after another (a digit per unknown each, as a
    // SolutionBatch holds them), appended to out in one go.
    void appendLines(std::string& out, std::span<const std::uint8_t> rows, std::size_t count);

private:
    void show(const std::uint8_t* digits);

    // The line, then room to copy it by whole blocks of 16 bytes.
    std::vector<char> m_text;
    std::size_t m_length = 0;
    std::vector<std::size_t> m_places;      // where the unknowns' digits stand in the line
    std::vector<std::size_t> m_placesStart; // unknown u's: m_places[start[u] .. start[u + 1])
    Assignment m_shown;                     // the digits the line shows
};

// One solution as it would be printed (code page 932), for a fixed-pitch view. A layout: its
// rows right-aligned with each partial product shifted by its place (a long division's product
// under its quotient digit, each rest under the next product's end), the multiplier row led by
// × (a column sum's by + or -), and the rules as runs of '-'. Equations: one row per equation,
// as in solutionLine. The digits count one column each and × two.
std::vector<std::string> solutionRows(const Puzzle& puzzle, AssignmentView digits);

} // namespace veltrum::equation
