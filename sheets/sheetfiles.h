// Printed sheets of hidden-digit puzzles as files: the puzzle pages, then the answer pages, in
// one PDF, or as SVG files one a page. Read this header first.
//
//     std::vector<SheetPuzzle> puzzles = ...;   // lines in code page 932, □ for hidden digits
//     SheetWriteResult done = writePdf("book.pdf", puzzles, {"虫食い算"}, linkedRenderer());
//     if (!done.ok()) show(done.error);
//
// The drawing (sheetrenderer.h) comes either linked in (linkedRenderer, for the window) or
// loaded when first needed (sheetplugin.h, for the command-line tool).
#pragma once

#include "sheets/sheetrenderer.h"

#include <string>
#include <vector>

namespace veltrum::sheets {

// The drawing functions, linked in or loaded.
struct SheetRenderer {
    RenderedSheets (*pdf)(const std::vector<SheetPuzzle>&, const SheetOptions&);
    RenderedSheets (*svg)(const std::vector<SheetPuzzle>&, const SheetOptions&);
};

struct SheetWriteResult {
    std::vector<std::string> written; // the files made, in order
    std::string error;                // UTF-8, Japanese; empty when all went well
    bool ok() const { return error.empty(); }
};

// A PDF at `path`, written whole or not at all (the safe writer's replacement). Lines of the
// puzzles are code page 932.
SheetWriteResult writePdf(const std::string& path, const std::vector<SheetPuzzle>& puzzles,
                          const SheetOptions& options, const SheetRenderer& renderer);

// puzzles-01.svg, ..., answers-01.svg, ... in `folder`, each created new: when any of those
// names is taken already (a file, a link), nothing is written and the first is named.
SheetWriteResult writeSvg(const std::string& folder, const std::vector<SheetPuzzle>& puzzles,
                          const SheetOptions& options, const SheetRenderer& renderer);

} // namespace veltrum::sheets
