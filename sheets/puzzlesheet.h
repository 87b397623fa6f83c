// Printed sheets of 虫食い算: the puzzles laid out as a book prints them, a number and a
// difficulty over each, and a separate answer sheet with every digit filled in. PDF (one file,
// the puzzle pages then the answer pages) or SVG (one file a page). Read this header first.
//
//     std::vector<SheetPuzzle> puzzles = ...;   // lines in code page 932, □ for hidden digits
//     SheetWriteResult done = writePdf("book.pdf", puzzles);
//     if (!done.ok()) show(done.error);
//
// Each layout is set in a fixed grid, one double-byte character a cell, in the IPA Gothic
// font (the system's fixed-pitch Japanese face); □ is drawn as a box and the rules as lines,
// so the sheet looks the same whatever the font's own glyphs are. Drawing goes through cairo
// and Pango; nothing here touches a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrum::sheets {

struct SheetPuzzle {
    std::int64_t number = 0;         // printed as 第N問
    std::int64_t difficulty = 0;     // printed beside it
    int given = 0;                   // digits shown
    std::vector<std::string> lines;  // the puzzle, code page 932
    std::vector<std::string> answer; // the same with every digit, code page 932
};

struct SheetOptions {
    std::string title; // printed at the top of every page (UTF-8); may be empty
    int columns = 2;   // puzzles across a page
    int rows = 3;      // puzzles down a page
};

struct SheetWriteResult {
    std::vector<std::string> written; // the files made, in order
    std::string error;                // UTF-8, Japanese; empty when all went well
    bool ok() const { return error.empty(); }
};

// The puzzle pages, then the answer pages, in one PDF file (A4). The file is written whole
// or not at all: the pages go to a temporary file beside it, renamed over it at the end.
SheetWriteResult writePdf(const std::string& path, const std::vector<SheetPuzzle>& puzzles,
                          const SheetOptions& options = {});

// One SVG file a page in `folder`: puzzles-01.svg, ..., answers-01.svg, .... Files of those
// names already there are not replaced: the call fails naming the first.
SheetWriteResult writeSvg(const std::string& folder, const std::vector<SheetPuzzle>& puzzles,
                          const SheetOptions& options = {});

} // namespace veltrum::sheets
