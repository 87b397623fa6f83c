// The result report: the problem, the status lines and every solution.
//
// The report is code page 932 text with CR LF line ends: a banner, the annotations, the problem
// right-aligned under "<問題>", the non-empty status lines, every solution under its "<解: n>"
// heading, a closing line with the version and a trailer with the maker's notice. Widths count
// bytes. It is streamed in blocks: a puzzle with millions of solutions gives hundreds of
// megabytes, which are never held in memory at once.
#pragma once

#include "bytesink.h"
#include "solver/puzzlegrid.h"
#include "solver/solutionlist.h"
#include "text/linesview.h"

#include <string>
#include <string_view>

namespace veltrum {

// The trailer's notice, written after ten blanks as the report's last line.
inline constexpr std::string_view makersNotice = "(c) 2026 Veltrum developers";

// The memo lines a report shows, as they stand when it is written.
struct ReportMemos {
    LinesView annotationLines; // Memo5
    LinesView problemLines;    // Memo1
    LinesView statusLines;     // Memo3; empty lines are left out
};

// Width of the problem lines without the "+ ": the byte length of the sum word of the last
// solve, or 0 when that solve found no row at all.
int problemWidth(const PuzzleGrid& grid);

// Writes the whole report to `out`, in blocks of a few hundred kilobytes. Stops and returns
// false as soon as `out` refuses a block. The solutions are rendered from the grid one at a
// time, in list order.
bool writeReport(const ReportMemos& memos, const PuzzleGrid& grid, const SolutionList& solutions,
                 ByteSink& out);

} // namespace veltrum
