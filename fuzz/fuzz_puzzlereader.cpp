// Fuzzes the reader: any bytes, split into problem lines, must give either a grid that keeps
// every invariant the search relies on, one of the reader's verdicts, or a ConversionError.
#include "fuzzinput.h"

#include "solver/puzzlereader.h"
#include "text/messages.h"

using namespace veltrum;

namespace {

bool isVerdict(const std::string& message) {
    for (std::string_view verdict : {text::tooManyLetters, text::tooFewWords, text::tooManyLines,
                                     text::lineTooLong, text::tooManyWords}) {
        if (message == verdict) {
            return true;
        }
    }
    return false;
}

void checkAcceptedGrid(const PuzzleGrid& grid) {
    VELTRUM_FUZZ_CHECK(grid.rowCount >= 3 && grid.rowCount <= maxRows);
    VELTRUM_FUZZ_CHECK(grid.letterCount >= 0 && grid.letterCount <= maxLetters);
    int widest = 0;
    for (int r = 0; r < grid.rowCount; ++r) {
        const GridRow& row = grid.rows[r];
        VELTRUM_FUZZ_CHECK(row.charCount >= 0 && row.charCount <= maxLineBytes);
        VELTRUM_FUZZ_CHECK(row.byteLength == static_cast<int>(row.wordText.size()));
        VELTRUM_FUZZ_CHECK(row.byteLength <= maxLineBytes);
        VELTRUM_FUZZ_CHECK(row.charCount <= row.byteLength);
        widest = std::max(widest, row.charCount);
        for (int c = 1; c <= maxCells; ++c) {
            const int cell = row.cells[c];
            if (c > row.charCount) {
                VELTRUM_FUZZ_CHECK(cell == 0);
            } else {
                VELTRUM_FUZZ_CHECK(cell <= 9 && cell >= -grid.letterCount);
            }
        }
    }
    VELTRUM_FUZZ_CHECK(grid.columnCount == widest);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = fuzz::splitLines(fuzz::asText(data, size));
    PuzzleGrid grid;
    grid.clearGrid();
    std::string message = "left over from an earlier read";
    try {
        readPuzzle(lines, grid, message);
    } catch (const ConversionError& error) {
        // what() is a C string, so a zero byte cuts the text short after the quote.
        const std::string what = error.what();
        VELTRUM_FUZZ_CHECK(!what.empty() && what[0] == '\'');
        VELTRUM_FUZZ_CHECK(error.offendingByte() == 0 ||
                           static_cast<unsigned char>(what.at(1)) == error.offendingByte());
        VELTRUM_FUZZ_CHECK(message.empty());
        return 0;
    }
    if (message.empty()) {
        checkAcceptedGrid(grid);
    } else {
        VELTRUM_FUZZ_CHECK(isVerdict(message));
    }
    return 0;
}
