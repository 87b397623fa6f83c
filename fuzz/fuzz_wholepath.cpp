// Fuzzes the whole way from file bytes to a report: load, read, search, write the report.
//
// Every solution must be a true addition, and the report must hold exactly one heading for each
// and end with the closing lines, every solution laid out at the widths of the puzzle.
#include "fuzzinput.h"

#include "files/problemfile.h"
#include "files/resultreport.h"
#include "files/solutionlayout.h"
#include "files/solvestatus.h"
#include "solver/engine.h"
#include "text/messages.h"

using namespace veltrum;

namespace {

constexpr std::size_t maxSolutions = 2000;

// The addend rows' digit texts add up to the sum row's, and no word starts with a letter 0.
void checkSolution(const PuzzleGrid& grid, const LetterDigits& digits) {
    std::array<int, maxCells + 2> columnSum{};
    for (int r = 0; r + 1 < grid.rowCount; ++r) {
        for (int c = 1; c <= maxCells; ++c) {
            const int cell = grid.rows[r].cells[c];
            columnSum[c] += cell >= 0 ? cell : digits[-cell];
        }
    }
    int carry = 0;
    const GridRow& sum = grid.rows[grid.rowCount - 1];
    for (int c = 1; c <= maxCells; ++c) {
        const int total = columnSum[c] + carry;
        const int cell = sum.cells[c];
        VELTRUM_FUZZ_CHECK(total % 10 == (cell >= 0 ? cell : digits[-cell]));
        carry = total / 10;
    }
    VELTRUM_FUZZ_CHECK(carry == 0);
    for (int r = 0; r < grid.rowCount; ++r) {
        const GridRow& row = grid.rows[r];
        if (row.charCount > 0 && row.leadingCell() < 0) {
            VELTRUM_FUZZ_CHECK(digits[-row.leadingCell()] != 0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ProblemFileContent content = parseProblemFile(fuzz::asText(data, size));

    // The search stops at maxSolutions: a puzzle with millions of solutions costs no more
    // than one with a few thousand.
    SolutionList solutions;
    const StreamResult streamed =
        forEachSolution(content.problemLines, [&](const FoundSolution& found) {
            checkSolution(found.grid, found.digits);
            solutions.recordSolution(std::span<const int>(
                found.digits.data(), static_cast<std::size_t>(found.grid.letterCount) + 1));
            return solutions.size() < maxSolutions;
        });
    if (streamed.conversionError) {
        return 0; // the solve command ends here too, and no report can follow
    }
    const PuzzleGrid& grid = streamed.grid;
    VELTRUM_FUZZ_CHECK(solutions.size() <= maxSolutions);
    VELTRUM_FUZZ_CHECK(static_cast<std::size_t>(streamed.delivered) == solutions.size());

    const std::vector<std::string> status{solutionCountLine(solutions.size()),
                                          streamed.parseMessage};
    const ReportMemos memos{content.annotationLines, content.problemLines, status};
    StringSink report;
    VELTRUM_FUZZ_CHECK(writeReport(memos, grid, solutions, report));
    const std::string& text = report.text;
    VELTRUM_FUZZ_CHECK(text.starts_with("-------- Veltrum --------\r\n\r\n"));
    const std::string closing = "\r\nsolved by Veltrum version " + std::string(text::version) +
                                "\r\n          " + std::string(makersNotice) + "\r\n";
    VELTRUM_FUZZ_CHECK(text.ends_with(closing));

    // The same report without solutions is the frame: the solutions section goes between its
    // status lines and its closing, each solution a heading and its rows at fixed widths.
    StringSink frame;
    VELTRUM_FUZZ_CHECK(writeReport(memos, grid, SolutionList(), frame));
    const std::string_view head =
        std::string_view(frame.text).substr(0, frame.text.size() - closing.size());
    VELTRUM_FUZZ_CHECK(text.starts_with(head));
    const std::string_view section =
        std::string_view(text).substr(head.size(), text.size() - head.size() - closing.size());
    // Each row right-aligned at the layout's width: its digits, "+ " on the last addend, and
    // the rule under it; every line ended by CR LF.
    const SolutionLayout layout(grid, LayoutStyle::Report);
    std::size_t at = 0;
    for (std::size_t i = 0; i < solutions.size(); ++i) {
        const std::string heading =
            std::string(text::solutionHeadingHead) + std::to_string(i + 1) + ">\r\n\r\n";
        VELTRUM_FUZZ_CHECK(section.substr(at).starts_with(heading));
        at += heading.size();
        const LetterDigits digits = solutions.letterDigits(i);
        for (int r = 0; r < grid.rowCount; ++r) {
            const std::string digitText = rowDigitText(grid.rows[r], digits);
            const std::string_view line = section.substr(at, layout.rowWidth());
            VELTRUM_FUZZ_CHECK(line.size() == layout.rowWidth() && line.ends_with(digitText));
            VELTRUM_FUZZ_CHECK(line.starts_with(r == grid.rowCount - 2 ? "+ " : "  "));
            at += layout.rowWidth() + 2;
            if (r == grid.rowCount - 2) {
                VELTRUM_FUZZ_CHECK(section.substr(at, layout.ruleWidth()) ==
                                   std::string(layout.ruleWidth(), '-'));
                at += layout.ruleWidth() + 2;
            }
        }
    }
    VELTRUM_FUZZ_CHECK(section.size() == at);
    return 0;
}
