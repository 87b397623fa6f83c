#include "resultreport.h"

#include "solutionlayout.h"
#include "solver/messages.h"

#include <algorithm>
#include <cstring>
#include <memory>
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

// One solution's whole text, heading included, kept as the last solution written. The next
// solution differs from it only in the heading's number, counted up in its decimal text, and in
// the cells of the letters whose digit changed: in the order of solutions these are mostly the
// last few letters decided, so a solution costs a copy of the block and a few stores.
class SolutionBlock {
public:
    SolutionBlock(const SolutionLayout& layout, const SolutionList& solutions) : m_layout(layout) {
        for (const SolutionLayout::LetterCell& cell : layout.letterCells()) {
            const std::size_t digit = solutions.digitCharIndex(cell.letter);
            auto letter = std::find_if(m_letters.begin(), m_letters.end(),
                                       [&](const Letter& known) { return known.digit == digit; });
            if (letter == m_letters.end()) {
                letter = m_letters.insert(m_letters.end(), Letter{digit, {}});
            }
            letter->cells.push_back(cell.offset);
        }
        layOut();
    }

    std::size_t size() const { return m_text.size(); }

    // Writes the next solution, numbered one more than the last (the first is 1), with the
    // letters' digits from `digits`, to out[0 .. size()).
    void write(const DigitChars& digits, char* out) {
        countUp();
        for (const Letter& letter : m_letters) {
            const char digit = digits[letter.digit];
            if (digit != m_shown[letter.digit]) {
                m_shown[letter.digit] = digit;
                for (const std::size_t cell : letter.cells) {
                    m_text[m_linesBegin + cell] = digit;
                }
            }
        }
        std::memcpy(out, m_text.data(), m_text.size());
    }

private:
    struct Letter {
        std::size_t digit;              // position in DigitChars
        std::vector<std::size_t> cells; // positions in the layout's text
    };

    void countUp() {
        std::size_t at = m_numberEnd;
        while (at > m_numberBegin && m_text[at - 1] == '9') {
            m_text[--at] = '0';
        }
        if (at > m_numberBegin) {
            ++m_text[at - 1];
            return;
        }
        // 9 .. 9 became 10 .. 0: a digit more, and the lines move one byte on.
        m_number.assign(1, '1');
        m_number.append(m_numberEnd - m_numberBegin, '0');
        layOut();
    }

    void layOut() {
        m_text.assign(text::solutionHeadingHead);
        m_numberBegin = m_text.size();
        m_text.append(m_number);
        m_numberEnd = m_text.size();
        m_text.append(">\r\n\r\n");
        m_linesBegin = m_text.size();
        m_text.append(m_layout.text());
        m_shown.fill('\0'); // every letter's cells hold the layout's 0 again
    }

    const SolutionLayout& m_layout;
    std::vector<Letter> m_letters;
    std::string m_number = "0";
    std::string m_text;
    std::size_t m_numberBegin = 0;
    std::size_t m_numberEnd = 0;
    std::size_t m_linesBegin = 0;
    DigitChars m_shown{}; // the digit each letter's cells hold now
};

// Writes every solution in list order, each under its numbered heading.
bool writeSolutions(ReportBuffer& report, const PuzzleGrid& grid, const SolutionList& solutions) {
    const SolutionLayout layout(grid, LayoutStyle::Report);
    SolutionBlock block(layout, solutions);
    // Solutions are rendered straight into a block of their own, without the checks of a
    // growing string per solution.
    const std::unique_ptr<char[]> buffer(new char[blockBytes]);
    std::size_t used = 0;
    DigitChars digits{};
    for (std::size_t index = 0; index < solutions.size(); ++index) {
        // A block is a few hundred bytes at most; a heading's number adds one now and then.
        if (blockBytes - used < block.size() + 1) {
            if (!report.writeThrough({buffer.get(), used})) {
                return false;
            }
            used = 0;
        }
        solutions.letterDigitChars(index, digits);
        block.write(digits, buffer.get() + used);
        used += block.size();
    }
    return report.writeThrough({buffer.get(), used});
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
