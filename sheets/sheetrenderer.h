// Drawing the printed sheets: puzzle pages and answer pages of hidden-digit layouts, as PDF or
// SVG bytes. Each layout is set in a fixed grid, one full-width character a cell, in the IPA
// Gothic font (the system's fixed-pitch Japanese face); □ is drawn as a box and the rules as
// lines, so the sheet looks the same whatever the font's own glyphs are. Digits that the
// puzzle hides are drawn in blue on the answer pages.
//
// Only cairo, Pango and the standard library: this is also the whole of the library that the
// command-line tool loads when it prints (sheetplugin.h), so it takes text as UTF-8 and leaves
// the files to its caller (sheetfiles.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace veltrum::sheets {

struct SheetPuzzle {
    std::int64_t number = 0;         // printed as 第N問
    std::int64_t difficulty = 0;     // printed beside it
    int given = 0;                   // digits shown
    std::vector<std::string> lines;  // the puzzle, UTF-8 here (code page 932 in sheetfiles.h)
    std::vector<std::string> answer; // the same with every digit
};

struct SheetOptions {
    std::string title; // printed at the top of every page (UTF-8); may be empty
    int columns = 2;   // puzzles across a page
    int rows = 3;      // puzzles down a page
};

struct RenderedSheets {
    std::vector<std::string> pages; // SVG: one document a page; PDF: one document in all
    std::string error;              // cairo's reason, when it failed
};

// The puzzle pages, then the answer pages, on A4: one PDF document.
RenderedSheets renderPdf(const std::vector<SheetPuzzle>& puzzles, const SheetOptions& options);
// The same pages as SVG documents, one a page.
RenderedSheets renderSvg(const std::vector<SheetPuzzle>& puzzles, const SheetOptions& options);
// How many puzzle pages there are (as many answer pages follow).
inline int puzzlePages(std::size_t puzzles, const SheetOptions& options) {
    const int perPage = std::max(1, options.columns) * std::max(1, options.rows);
    return std::max(1, (static_cast<int>(puzzles) + perPage - 1) / perPage);
}

} // namespace veltrum::sheets
