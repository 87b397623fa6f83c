// The entry of libveltrum-sheets.so (sheetplugin.h).
#include "sheetplugin.h"

extern "C" __attribute__((visibility("default"))) const veltrum::sheets::SheetRenderer*
veltrum_sheet_renderer() {
    // A function-local static, so the pointer handed out stays valid for as long as the library
    // stays loaded.
    static const veltrum::sheets::SheetRenderer renderer{veltrum::sheets::renderPdf,
                                                         veltrum::sheets::renderSvg};
    return &renderer;
}
