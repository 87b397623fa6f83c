// The sheets' drawing for a program that should not carry cairo and Pango from its first
// instruction: the command-line tool starts in a few milliseconds and prints a sheet now and
// then, so it loads the drawing (libveltrum-sheets.so, sheetrenderer.cpp alone) only when
// asked. The window links the same code in instead (linkedRenderer).
//
//     std::string why;
//     const SheetRenderer* renderer = loadRenderer(why);
//     if (!renderer) { say(why); return; }
//     writePdf(path, puzzles, options, *renderer);
//
// The library is looked for beside the program, where the install and the build put it
// (../lib/veltrum/ from an installed program's folder, ../sheets/ from the build's), never
// on a search path that the environment could change.
#pragma once

#include "sheets/sheetfiles.h"

#include <string>

namespace veltrum::sheets {

// The functions of the library, loaded once; null, with `error` set (UTF-8, Japanese), when it
// cannot be loaded.
const SheetRenderer* loadRenderer(std::string& error);

} // namespace veltrum::sheets

// What the library exports, by this one unmangled name.
extern "C" const veltrum::sheets::SheetRenderer* veltrum_sheet_renderer();
