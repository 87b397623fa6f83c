/*
 * Builds the solutions text in memory and passes it to the sink in blocks of about 64 KiB,
 * converted on the way out if UTF-8 is wanted. Memory use therefore does not grow with the length
 * of the text.
 */
#include "equationsolutionsfile.h"

#include "codec/cp932utf8.h"

#include <string>

namespace veltrum {
namespace {

constexpr std::size_t blockSize = 1 << 16;
// As in every other file of the program.
constexpr std::string_view lineEnd = "\r\n";

// Hands over whole lines only, so that no double-byte character is split between blocks.
bool flush(std::string& block, TextEncoding encoding, ByteSink& out) {
    const bool written =
        encoding == TextEncoding::Utf8 ? out.write(decodeCp932(block)) : out.write(block);
    block.clear();
    return written;
}

} // namespace

bool writeSolutionsText(const equation::Puzzle& puzzle, const PackedSolutions& solutions,
                        std::string_view statusLine, TextEncoding encoding, ByteSink& out,
                        const std::atomic<bool>* cancel) {
    std::string block;
    // A block is flushed only after the line that reaches the limit, so the extra room takes that
    // line's overshoot.
    block.reserve(blockSize + 256);
    equation::Assignment digits;
    for (std::size_t i = 0; i < solutions.size(); ++i) {
        solutions.unpack(i, digits);
        block += equation::solutionLine(puzzle, digits);
        block += lineEnd;
        if (block.size() >= blockSize) {
            // The flag is looked at once per full block, not per line; a null pointer means the
            // save cannot be cancelled.
            if ((cancel && cancel->load(std::memory_order_relaxed)) ||
                !flush(block, encoding, out)) {
                return false;
            }
        }
    }
    // Without solutions there is no separating line, and the file holds the status line alone.
    if (!solutions.empty()) {
        block += lineEnd;
    }
    block += statusLine;
    block += lineEnd;
    return flush(block, encoding, out);
}

} // namespace veltrum
