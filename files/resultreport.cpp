#include "resultreport.h"

#include "solutionlayout.h"
#include "solver/messages.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace veltrum {
namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view banner = "-------- Veltrum --------";
constexpr std::string_view closingHead = "solved by Veltrum version ";
constexpr std::string_view plus = SolutionLayout::plusSign;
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

// Writes every solution in list order, each under its numbered heading.
bool writeSolutions(ReportBuffer& report, const PuzzleGrid& grid, const SolutionList& solutions) {
    const SolutionLayout layout(grid, LayoutStyle::Report);
    std::string& text = report.text();
    for (std::size_t index = 0; index < solutions.size(); ++index) {
        const LetterDigits digits = solutions.letterDigits(index);
        text.append(text::solutionHeadingHead);
        char number[24];
        const auto converted = std::to_chars(number, number + sizeof number, index + 1);
        text.append(number, converted.ptr);
        text.append(">\r\n\r\n");
        layout.appendTo(text, digits);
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
