/*
 * Draws puzzle and answer pages with cairo and Pango into byte strings. render makes the surfaces
 * and walks the pages, PageDrawer divides each page into slots and picks a cell size that fits,
 * and drawLayout places every character by its half-cell position from glyphsOf. The puzzle pages
 * all come before the answer pages, and the callers that name the SVG files rely on that order.
 * The source colour is black between drawing steps, and a step that changes it puts it back.
 */
#include "sheetrenderer.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string_view>

namespace veltrum::sheets {

namespace {

constexpr double pageWidth = 595.276; // A4 in points
constexpr double pageHeight = 841.89;
constexpr double margin = 42;
constexpr double titleHeight = 30;
constexpr double headerHeight = 18;
constexpr double largestCell = 20;
constexpr const char* fixedFace = "IPAGothic";

// One character of a layout line: its text as UTF-8 and its place in half cells (a
// double-byte character is two wide).
struct Glyph {
    std::string utf8;
    int from = 0;
    int width = 2;
    enum Kind { Blank, Box, Rule, Other } kind = Other;
};

// UTF-8 code points one by one, each with its width: ASCII and the half-width katakana take
// one half cell, every other character two.
std::vector<Glyph> glyphsOf(std::string_view line) {
    std::vector<Glyph> glyphs;
    int place = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        // The lead byte gives the length of the sequence: 0x41 is 1 byte, 0xe3 starts 3. Input is
        // expected to be well-formed UTF-8.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        // substr stops at the end of the line, so a sequence cut short is not read past it, and
        // advancing by bytes.size() still ends the loop.
        const std::string_view bytes = line.substr(i, length);
        // string_view compares bytes as unsigned values, and UTF-8 sorts in code point order, so
        // two comparisons cover the range.
        const bool halfKana = bytes >= "\xef\xbd\xa1" && bytes <= "\xef\xbe\x9f"; // U+FF61..FF9F
        Glyph glyph{std::string(bytes), place, lead < 0x80 || halfKana ? 1 : 2};
        if (bytes == "　" || bytes == " ") {
            glyph.kind = Glyph::Blank;
        } else if (bytes == "□" || bytes == "?" || bytes == "？") { // □ ? ？
            glyph.kind = Glyph::Box;
        } else if (bytes == "─" || bytes == "―" || bytes == "－" || bytes == "-") {
            glyph.kind = Glyph::Rule; // ─ ― － -
        }
        place += glyph.width;
        glyphs.push_back(std::move(glyph));
        i += bytes.size();
    }
    return glyphs;
}

int halfCellsOf(const std::vector<std::string>& lines) {
    int widest = 0;
    for (const std::string& line : lines) {
        const auto glyphs = glyphsOf(line);
        if (!glyphs.empty()) {
            // The last glyph's end is the line's width, trailing blanks included: "1" followed by
            // "□" ends at 1 + 2 = 3 half cells.
            widest = std::max(widest, glyphs.back().from + glyphs.back().width);
        }
    }
    return widest;
}

void showText(cairo_t* cr, const std::string& utf8, double x, double y, double size, bool bold,
              bool centred = false, double cellWidth = 0) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, fixedFace);
    // An absolute size is in the surface's own units, points here, so the text keeps its
    // proportion to the cells whatever the font resolution setting.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, utf8.c_str(), -1);
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    // Pango measures in units of 1/PANGO_SCALE, so the width is converted before it is compared
    // with the cell.
    const double shift = centred ? (cellWidth - width / double(PANGO_SCALE)) / 2 : 0;
    cairo_move_to(cr, x + shift, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

// One layout at (x, y) with cells of `cell` points; `hiddenIn`, when given, is the puzzle the
// lines answer: digits hidden there are drawn in the answer's colour.
void drawLayout(cairo_t* cr, const std::vector<std::string>& lines,
                const std::vector<std::string>* hiddenIn, double x, double y, double cell) {
    const double half = cell / 2;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const double top = y + static_cast<double>(l) * cell;
        const auto glyphs = glyphsOf(lines[l]);
        // Without a puzzle, or past its last line, the list is empty and no digit counts as
        // hidden.
        const auto puzzleGlyphs =
            hiddenIn && l < hiddenIn->size() ? glyphsOf((*hiddenIn)[l]) : std::vector<Glyph>{};
        for (std::size_t g = 0; g < glyphs.size(); ++g) {
            const Glyph& glyph = glyphs[g];
            const double left = x + glyph.from * half;
            const double width = glyph.width * half;
            switch (glyph.kind) {
            case Glyph::Blank:
                break;
            case Glyph::Box:
                cairo_set_line_width(cr, std::max(0.6, cell / 24));
                // Inset by 12% of the cell on each side, so neighbouring boxes do not touch: at a
                // cell of 20, a double-width box is 15.2 by 15.2 points.
                cairo_rectangle(cr, left + cell * 0.12, top + cell * 0.12, width - cell * 0.24,
                                cell * 0.76);
                cairo_stroke(cr);
                break;
            case Glyph::Rule:
                cairo_set_line_width(cr, std::max(0.8, cell / 18));
                // Drawn across the glyph's full width, so that adjoining rule characters join into
                // one unbroken line.
                cairo_move_to(cr, left, top + cell / 2);
                cairo_line_to(cr, left + width, top + cell / 2);
                cairo_stroke(cr);
                break;
            case Glyph::Other: {
                // Matched by index in the line, not by position on the page, so the puzzle and
                // answer lines must correspond character for character.
                const bool found = g < puzzleGlyphs.size() && puzzleGlyphs[g].kind == Glyph::Box;
                if (found) {
                    cairo_set_source_rgb(cr, 0.05, 0.25, 0.65);
                }
                // Given digits are bold and the found ones are normal weight, which tells them
                // apart without colour too.
                showText(cr, glyph.utf8, left, top + cell * 0.08, cell * 0.8, !found, true, width);
                cairo_set_source_rgb(cr, 0, 0, 0);
                break;
            }
            }
        }
    }
}

std::string headerOf(const SheetPuzzle& puzzle, bool answer) {
    std::string header = "第" + std::to_string(puzzle.number) + "問";
    if (answer) {
        return header + "　解答";
    }
    return header + "　難易度 " + std::to_string(puzzle.difficulty) + "　手がかり " +
           std::to_string(puzzle.given) + " 個";
}

class PageDrawer {
public:
    PageDrawer(const std::vector<SheetPuzzle>& puzzles, const SheetOptions& options)
        : m_puzzles(puzzles), m_options(options) {}

    int pagesPerPart() const { return puzzlePages(m_puzzles.size(), m_options); }

    void drawPage(cairo_t* cr, int page, bool answers) const {
        // Clamped to 1 just as puzzlePages does it, so the page count and the puzzles drawn on
        // each page agree.
        const int columns = std::max(1, m_options.columns);
        const int rows = std::max(1, m_options.rows);
        const int perPage = columns * rows;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // 問題 or 解答, after the title, with the page number.
        std::string heading = answers ? "解答" : "問題";
        if (!m_options.title.empty()) {
            heading = m_options.title + "　" + heading;
        }
        heading += "　" + std::to_string(page + 1) + "/" + std::to_string(pagesPerPart());
        showText(cr, heading, margin, margin - 6, 14, true);

        const double slotWidth = (pageWidth - 2 * margin) / columns;
        const double slotHeight = (pageHeight - 2 * margin - titleHeight) / rows;
        for (int i = 0; i < perPage; ++i) {
            // The puzzle and answer parts use the same index, so an answer stands in the same slot
            // as its puzzle. With no puzzles the loop ends at once and the page carries only its
            // heading.
            const std::size_t index = static_cast<std::size_t>(page * perPage + i);
            if (index >= m_puzzles.size()) {
                break;
            }
            const SheetPuzzle& puzzle = m_puzzles[index];
            const double x = margin + (i % columns) * slotWidth;
            const double y = margin + titleHeight + (i / columns) * slotHeight;
            showText(cr, headerOf(puzzle, answers), x, y, 10, false);
            const std::vector<std::string>& lines = answers ? puzzle.answer : puzzle.lines;
            // At least one full cell, so that an empty layout does not divide by zero below.
            const int halves = std::max(2, halfCellsOf(lines));
            // The smallest of the cap, the width limit and the height limit. With 2 columns a slot
            // is about 255.6 points wide, so a line of 30 half cells allows 2 * 239.6 / 30, about
            // 16 points. The 16 taken off is the 8 point indent on both sides.
            const double cell = std::min(
                {largestCell, 2 * (slotWidth - 16) / halves,
                 (slotHeight - headerHeight - 12) / std::max<std::size_t>(1, lines.size())});
            drawLayout(cr, lines, answers ? &puzzle.lines : nullptr, x + 8, y + headerHeight, cell);
        }
    }

private:
    // Held by reference: the puzzles and options must outlive the drawer.
    const std::vector<SheetPuzzle>& m_puzzles;
    const SheetOptions& m_options;
};

// Called by cairo with each piece of output; `closure` is the page's string given when the surface
// was made.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws `pages` pages on surfaces made by `make`, one surface for all or one a page.
template <typename Make>
RenderedSheets render(const std::vector<SheetPuzzle>& puzzles, const SheetOptions& options,
                      bool surfaceAPage, Make make) {
    RenderedSheets rendered;
    const PageDrawer drawer(puzzles, options);
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // The order matters: finishing the surface sends its remaining bytes to the string, so the
    // status is read after that and before the surface is released. The first error is the one
    // kept.
    const auto finish = [&] {
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        const cairo_status_t status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS && rendered.error.empty()) {
            rendered.error = cairo_status_to_string(status);
        }
    };
    for (bool answers : {false, true}) {
        for (int page = 0; page < drawer.pagesPerPart(); ++page) {
            if (!surface) {
                // Growing the vector may move the earlier strings, which is harmless: any surface
                // writing to them is finished by now. With a single surface this runs only once.
                rendered.pages.emplace_back();
                // If cairo cannot make the surface it returns one in an error state, on which
                // drawing has no effect; finish then picks up the reason.
                surface = make(&rendered.pages.back());
                cr = cairo_create(surface);
            }
            drawer.drawPage(cr, page, answers);
            // Ends the page, so that on a shared PDF surface the next drawPage starts a new one.
            cairo_show_page(cr);
            if (surfaceAPage) {
                finish();
                // Null makes the next round start a new document, and keeps the check after the
                // loops from finishing this one twice.
                surface = nullptr;
            }
        }
    }
    if (surface) {
        finish();
    }
    return rendered;
}

} // namespace

RenderedSheets renderPdf(const std::vector<SheetPuzzle>& puzzles, const SheetOptions& options) {
    return render(puzzles, options, false, [](std::string* bytes) {
        return cairo_pdf_surface_create_for_stream(appendBytes, bytes, pageWidth, pageHeight);
    });
}

RenderedSheets renderSvg(const std::vector<SheetPuzzle>& puzzles, const SheetOptions& options) {
    return render(puzzles, options, true, [](std::string* bytes) {
        return cairo_svg_surface_create_for_stream(appendBytes, bytes, pageWidth, pageHeight);
    });
}

} // namespace veltrum::sheets
