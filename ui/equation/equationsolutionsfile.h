// The solutions of an equation puzzle as a text file: one line per solution, as the
// command-line tool prints them, then an empty line and the status line, every line ended by
// CR LF.
#pragma once

#include "equation/engine.h"
#include "files/bytesink.h"
#include "packedsolutions.h"

#include <atomic>
#include <string_view>

namespace veltrum {

enum class TextEncoding { Cp932, Utf8 };

// Writes the text in `encoding`, in blocks; the status line is code page 932. False as soon as
// the sink refuses a block, or once `cancel` is set (checked between blocks).
bool writeSolutionsText(const equation::Puzzle& puzzle, const PackedSolutions& solutions,
                        std::string_view statusLine, TextEncoding encoding, ByteSink& out,
                        const std::atomic<bool>* cancel = nullptr);

} // namespace veltrum
