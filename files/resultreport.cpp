#include "resultreport.h"

#include "solver/messages.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace veltrum {
namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view banner = "-------- Veltrum --------";
constexpr std::string_view closingHead = "solved by Veltrum version ";
constexpr std::string_view plus = "+ ";
constexpr std::size_t trailerIndent = 10;
constexpr std::size_t blockBytes = std::size_t{256} << 10;

// Collects the report and hands it on in blocks of about blockBytes.
class ReportBuffer {
public:
    explicit ReportBuffer(ByteSink& out) : m_out(out) { m_text.reserve(blockBytes + 4096); }

    void append(std::string_view bytes) { m_text.append(bytes); }
    void appendBlanks(std::size_t count) { m_text.append(count, ' '); }
    void endLine() { m_text.append(lineEnd); }
    void line(std::string_view bytes) {
        append(bytes);
        endLine();
    }
    // The text with blanks before it up to `width` bytes; a longer text is written whole.
    void rightAligned(std::string_view bytes, std::size_t width) {
        if (bytes.size() < width) {
            appendBlanks(width - bytes.size());
        }
        append(bytes);
    }
    std::string& text() { return m_text; }

    // Passes a full block on; false when the sink failed.
    bool flushIfFull() { return m_text.size() < blockBytes || flush(); }
    bool flush() {
        const bool ok = m_out.write(m_text);
        m_text.clear();
        return ok;
    }

private:
    ByteSink& m_out;
    std::string m_text;
};

void writeProblem(ReportBuffer& report, std::span<const std::string> lines, std::size_t width) {
    const std::size_t count = lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 == count) {
            report.append(plus);
            report.rightAligned(lines[i], width);
            report.endLine();
            report.line(std::string(width + plus.size(), '-'));
        } else {
            report.rightAligned(lines[i], width + plus.size());
            report.endLine();
        }
    }
}

// The lines of one solution without its heading, with the digits of the letters left to fill.
// Every solution of a puzzle shares the blanks, the "+ ", the rule and the plain digits; only
// the letters' digits differ, so a solution is a copy of this text and one store per letter
// cell.
struct SolutionTemplate {
    struct LetterCell {
        std::size_t offset; // position in text
        int letter;         // letter number 1 .. 10
    };
    std::string text;
    std::vector<LetterCell> letterCells;
};

// Rows right-aligned in columnCount + 2 bytes, "+ " before the last addend, and under it a
// rule of columnCount + 3 bytes. Each row's digit text is its characters from the leading one
// (cells[charCount]) down to the units (cells[1]).
SolutionTemplate makeSolutionTemplate(const PuzzleGrid& grid) {
    const int rowCount = std::clamp(grid.rowCount, 0, maxRows);
    const std::size_t columns = static_cast<std::size_t>(std::max(grid.columnCount, 0));
    SolutionTemplate solution;
    for (int r = 0; r < rowCount; ++r) {
        const GridRow& row = grid.rows[r];
        const std::size_t digits = static_cast<std::size_t>(std::max(row.charCount, 0));
        const std::size_t pad = digits < columns ? columns - digits : 0;
        if (r == rowCount - 2) {
            solution.text.append(plus);
            solution.text.append(pad, ' ');
        } else {
            solution.text.append(pad + plus.size(), ' ');
        }
        for (int column = row.charCount; column >= 1; --column) {
            const int cell = row.cells[column];
            if (cell < 0) {
                solution.letterCells.push_back({solution.text.size(), -cell});
            }
            solution.text.push_back(static_cast<char>('0' + (cell >= 0 ? cell : 0)));
        }
        solution.text.append(lineEnd);
        if (r == rowCount - 2) {
            solution.text.append(columns + 3, '-');
            solution.text.append(lineEnd);
        }
    }
    return solution;
}

// Writes every solution in list order, each under its numbered heading.
bool writeSolutions(ReportBuffer& report, const PuzzleGrid& grid, const SolutionList& solutions) {
    const SolutionTemplate solution = makeSolutionTemplate(grid);
    std::string& text = report.text();
    for (std::size_t index = 0; index < solutions.size(); ++index) {
        const LetterDigits digits = solutions.letterDigits(index);
        text.append(text::solutionHeadingHead);
        char number[24];
        const auto converted = std::to_chars(number, number + sizeof number, index + 1);
        text.append(number, converted.ptr);
        text.append(">\r\n\r\n");
        const std::size_t start = text.size();
        text.append(solution.text);
        char* const lines = text.data() + start;
        for (const SolutionTemplate::LetterCell& cell : solution.letterCells) {
            lines[cell.offset] = static_cast<char>('0' + digits[cell.letter]);
        }
        if (!report.flushIfFull()) {
            return false;
        }
    }
    return true;
}

} // namespace

int problemWidth(const PuzzleGrid& grid) {
    if (grid.rowCount < 1 || grid.rowCount > maxRows) {
        return 0; // no sum row to measure
    }
    return std::max(grid.rows[grid.rowCount - 1].byteLength, 0);
}

bool writeReport(const ReportMemos& memos, const PuzzleGrid& grid, const SolutionList& solutions,
                 ByteSink& out) {
    ReportBuffer report(out);
    report.line(banner);
    report.endLine();
    for (const std::string& line : memos.annotationLines) {
        report.line(line);
    }
    report.line(text::problemHeading);
    report.endLine();
    writeProblem(report, memos.problemLines, static_cast<std::size_t>(problemWidth(grid)));
    report.endLine();
    for (const std::string& line : memos.statusLines) {
        if (!line.empty()) {
            report.line(line);
        }
    }
    report.endLine();
    if (!report.flushIfFull() || !writeSolutions(report, grid, solutions)) {
        return false;
    }
    report.endLine();
    report.append(closingHead);
    report.line(text::version);
    report.appendBlanks(trailerIndent);
    report.line(makersNotice);
    return report.flush();
}

} // namespace veltrum
