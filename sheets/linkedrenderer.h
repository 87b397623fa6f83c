// The sheets' drawing linked into the program (the window, the tests).
#pragma once

#include "sheets/sheetfiles.h"

namespace veltrum::sheets {

inline const SheetRenderer& linkedRenderer() {
    static const SheetRenderer renderer{renderPdf, renderSvg};
    return renderer;
}

} // namespace veltrum::sheets
