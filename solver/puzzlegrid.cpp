/*
 * Zeroes cells so that unwritten columns of shorter words read as padding.
 */
#include "puzzlegrid.h"

namespace veltrum {

void PuzzleGrid::clearGrid() {
    for (GridRow& row : rows) {
        row.cells.fill(0);
    }
    letterCount = 0;
}

} // namespace veltrum
