// Moving text and bytes between the engines and JavaScript: texts cross as UTF-8 strings
// (embind's std::string), file contents as Uint8Array copies.
#pragma once

#include "solver/puzzlegrid.h"
#include "solver/solutionlist.h"

#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <vector>

namespace veltrum::web {

// The bytes of a Uint8Array.
std::string bytesOf(const emscripten::val& array);
// A Uint8Array holding a copy of the bytes.
emscripten::val byteArray(std::string_view bytes);
// A JavaScript array of strings.
emscripten::val stringArray(const std::vector<std::string>& strings);

// Code page 932 to UTF-8, for the page.
std::string toUtf8(std::string_view cp932);

// A memo's text split into its lines as a problem file's are (every line feed ends one, and
// text after the last is one more line) and turned into code page 932, so that a memo holding
// what a file held gives the lines veltrum-cli reads from that file. A character code page 932
// lacks leaves `lines` empty and `refusal` holding the window's message.
struct MemoLines {
    std::vector<std::string> lines;
    std::string refusal; // UTF-8; empty when every line converted
    // The line (from 1) and column (from 1, in UTF-16 units) of the refused character.
    int refusedLine = 0;
    int refusedColumn = 0;
};
MemoLines memoLines(std::string_view utf8);

// The grid and the solutions of the last addition solve in this instance.
const PuzzleGrid& lastSolveGrid();
const SolutionList& lastSolveSolutions();

} // namespace veltrum::web
