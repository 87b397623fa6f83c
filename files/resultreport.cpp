#include "resultreport.h"

#include "solutionlayout.h"
#include "text/messages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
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

    // Passes on what was collected, then `bytes` as they are; nothing when bytes is empty.
    bool writeThrough(std::string_view bytes) {
        return bytes.empty() || ((m_text.empty() || flush()) && m_out.write(bytes));
    }
    // Passes what was collected on; false when the sink failed.
    bool flush() {
        const bool ok = m_out.write(m_text);
        m_text.clear();
        return ok;
    }

private:
    ByteSink& m_out;
    std::string m_text;
};

void writeProblem(ReportBuffer& report, LinesView lines, std::size_t width) {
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

// Copies n bytes, 1 <= n <= 16, as at most two overlapping moves: n is fixed for a run, so the
// branches always go the same way.
void copySmall(char* to, const char* from, std::size_t n) {
    if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(to, from, 2);
        std::memcpy(to + n - 2, from + n - 2, 2);
    } else {
        *to = *from;
    }
}

// Where the letters' cells take their digits from: a run of cells, each the next one's left
// neighbour, whose letters' digits lie side by side in DigitChars. In a row whose letters come
// in the order of their digits (a word whose letters were first met in it), one run covers
// them all.
struct CellRun {
    std::size_t cell;   // position of the first cell in the layout's text
    std::size_t digit;  // position of its digit in DigitChars
    std::size_t length; // cells
};

std::vector<CellRun> cellRuns(const SolutionLayout& layout, const SolutionList& solutions) {
    std::vector<CellRun> runs;
    for (const SolutionLayout::LetterCell& cell : layout.letterCells()) {
        const std::size_t digit = solutions.digitCharIndex(cell.letter);
        if (!runs.empty()) {
            CellRun& last = runs.back();
            if (last.cell + last.length == cell.offset && last.digit + last.length == digit) {
                ++last.length;
                continue;
            }
        }
        runs.push_back({cell.offset, digit, 1});
    }
    return runs;
}

// A block of back-to-back frames, each one solution's text as laid out: the heading with a
// number of the current length, the lines with a 0 in every letter's cell. The frames are
// copied in once, and again only when the heading's number grows a digit; a solution then
// costs the stores of its number and of its letters' cells, and a full block goes out as it is.
class FrameBlock {
public:
    FrameBlock(const SolutionLayout& layout, const SolutionList& solutions)
        : m_layout(layout), m_runs(cellRuns(layout, solutions)), m_data(new char[blockBytes]) {}

    // Lays out frames for numbers of numberLength digits, enough for `wanted` solutions or as
    // many as the block holds.
    void layOut(std::size_t numberLength, std::size_t wanted) {
        std::string model(text::solutionHeadingHead);
        m_numberAt = model.size();
        model.append(numberLength, '0');
        model.append(">\r\n\r\n");
        m_linesAt = model.size();
        model.append(m_layout.text());
        m_frameSize = model.size();
        m_numberLength = numberLength;
        m_capacity = std::min(blockBytes / m_frameSize, std::max<std::size_t>(wanted, 1));
        for (std::size_t i = 0; i < m_capacity; ++i) {
            std::memcpy(frame(i), model.data(), m_frameSize);
        }
    }

    std::size_t numberLength() const { return m_numberLength; }
    std::size_t capacity() const { return m_capacity; }
    // The text of the first `frames` frames.
    std::string_view text(std::size_t frames) const { return {m_data.get(), frames * m_frameSize}; }

    // Fills frame i with the heading's number (numberLength digits) and the letters' digits.
    void fill(std::size_t i, const char* number, const DigitChars& digits) {
        char* const at = frame(i);
        copySmall(at + m_numberAt, number, m_numberLength);
        char* const lines = at + m_linesAt;
        for (const CellRun& run : m_runs) {
            copySmall(lines + run.cell, digits.data() + run.digit, run.length);
        }
    }

private:
    char* frame(std::size_t i) { return m_data.get() + i * m_frameSize; }

    const SolutionLayout& m_layout;
    const std::vector<CellRun> m_runs;
    const std::unique_ptr<char[]> m_data; // blockBytes
    std::size_t m_numberAt = 0;
    std::size_t m_linesAt = 0;
    std::size_t m_frameSize = 0;
    std::size_t m_numberLength = 0;
    std::size_t m_capacity = 0;
};

// Writes every solution in list order, each under its numbered heading.
bool writeSolutions(ReportBuffer& report, const PuzzleGrid& grid, const SolutionList& solutions) {
    const SolutionLayout layout(grid, LayoutStyle::Report);
    FrameBlock block(layout, solutions);
    // The next heading's number in decimal; a solution list holds far fewer than 10^20.
    std::array<char, 24> number{'1'};
    std::size_t numberLength = 1;
    std::size_t used = 0; // frames of the block filled
    DigitChars digits{};
    for (std::size_t index = 0; index < solutions.size(); ++index) {
        if (used == block.capacity() || numberLength != block.numberLength()) {
            if (!report.writeThrough(block.text(used))) {
                return false;
            }
            used = 0;
            if (numberLength != block.numberLength()) {
                block.layOut(numberLength, solutions.size() - index);
            }
        }
        solutions.letterDigitChars(index, digits);
        block.fill(used++, number.data(), digits);
        std::size_t at = numberLength;
        while (at > 0 && number[at - 1] == '9') {
            number[--at] = '0';
        }
        if (at > 0) {
            ++number[at - 1];
        } else { // 9 .. 9 became 0 .. 0: 10 .. 0, a digit more
            number[0] = '1';
            number[numberLength++] = '0';
        }
    }
    return report.writeThrough(block.text(used));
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
    for (const std::string_view line : memos.annotationLines) {
        report.line(line);
    }
    report.line(text::problemHeading);
    report.endLine();
    writeProblem(report, memos.problemLines, static_cast<std::size_t>(problemWidth(grid)));
    report.endLine();
    for (const std::string_view line : memos.statusLines) {
        if (!line.empty()) {
            report.line(line);
        }
    }
    report.endLine();
    if (!writeSolutions(report, grid, solutions)) {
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
