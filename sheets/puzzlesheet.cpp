/*
 * Draws puzzles and their answers on A4 pages and writes them as one PDF or as a folder of SVG
 * files. A layout line in code page 932 is split into glyphs placed in half cells; boxes and rules
 * are drawn as lines and the other characters as text. One page drawer serves both writers, so
 * they share the page division, slots and scaling, with the puzzle pages coming before the answer
 * pages. Cairo's output is collected in memory, and the destination is opened only after drawing
 * has ended.
 */
#include "puzzlesheet.h"

#include "codec/cp932utf8.h"
#include "files/newfilefolder.h"
#include "files/safewrite.h"
#include "text/cp932chars.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrum::sheets {

namespace {

constexpr double pageWidth = 595.276; // A4 in points
constexpr double pageHeight = 841.89;
constexpr double margin = 42;
// Taken once per page, above the slots, while the header height is taken from each slot.
constexpr double titleHeight = 30;
constexpr double headerHeight = 18;
// Small layouts stop growing at this size; larger ones are scaled down to fit their slot.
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

// Splits a line into characters and advances by their width, so a double-byte character followed
// by a single-byte one gives places 0 and 2, with widths 2 and 1. The kind is decided on the
// original bytes, before any drawing.
std::vector<Glyph> glyphsOf(std::string_view line) {
    std::vector<Glyph> glyphs;
    int place = 0;
    for (std::size_t i = 0; i < line.size();) {
        // A lead byte that ends the line has no second byte to take, so it is handled as a
        // single-byte character and nothing is read past the end.
        const bool wide = isLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size();
        const std::string_view bytes = line.substr(i, wide ? 2 : 1);
        Glyph glyph{decodeCp932(bytes), place, wide ? 2 : 1};
        if (bytes == "\x81\x40" || bytes == " ") {
            glyph.kind = Glyph::Blank;
        } else if (bytes == "\x81\xa0" || bytes == "?" || bytes == "\x81\x48") { // □ ? ？
            glyph.kind = Glyph::Box;
        } else if (bytes == "\x84\x9f" || bytes == "\x81\x5c" || bytes == "\x81\x7c" ||
                   bytes == "-") { // ─ ― － -
            // The minus signs are among these, so the sign of a subtraction is drawn as a line
            // across its cell, like a piece of a rule.
            glyph.kind = Glyph::Rule;
        }
        place += glyph.width;
        glyphs.push_back(std::move(glyph));
        i += bytes.size();
    }
    return glyphs;
}

// The end of the last glyph is the line's width, trailing blanks included; with no lines, or only
// empty ones, the result is 0.
int halfCellsOf(const std::vector<std::string>& lines) {
    int widest = 0;
    for (const std::string& line : lines) {
        const auto glyphs = glyphsOf(line);
        if (!glyphs.empty()) {
            widest = std::max(widest, glyphs.back().from + glyphs.back().width);
        }
    }
    return widest;
}

// Draws in the current source colour with y as the top of the text, not its baseline. `cellWidth`
// counts only when `centred` is set.
void showText(cairo_t* cr, const std::string& utf8, double x, double y, double size, bool bold,
              bool centred = false, double cellWidth = 0) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, fixedFace);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, utf8.c_str(), -1);
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    // Pango measures in units of 1/PANGO_SCALE, hence the division. Text 16 wide in a cell of 20
    // moves right by 2; text wider than its cell gets a negative shift and overhangs evenly on
    // both sides.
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
        // Glyphs of the answer and the puzzle are compared by index, so the two lines must match
        // character for character. Where the puzzle has no such line, the empty list means nothing
        // is coloured.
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
                // The stroke gets thinner with the cell but not below 0.6: a cell of 20 gives
                // about 0.83, a cell of 12 would give 0.5 and is held at 0.6.
                cairo_set_line_width(cr, std::max(0.6, cell / 24));
                // An inset of 0.12 of a cell on each side keeps neighbouring boxes apart; a
                // double-byte box in a cell of 20 is 15.2 square.
                cairo_rectangle(cr, left + cell * 0.12, top + cell * 0.12, width - cell * 0.24,
                                cell * 0.76);
                cairo_stroke(cr);
                break;
            case Glyph::Rule:
                cairo_set_line_width(cr, std::max(0.8, cell / 18));
                // The line runs over the full width of the glyph, so adjacent pieces meet and look
                // like one unbroken rule.
                cairo_move_to(cr, left, top + cell / 2);
                cairo_line_to(cr, left + width, top + cell / 2);
                cairo_stroke(cr);
                break;
            case Glyph::Other: {
                const bool found = g < puzzleGlyphs.size() && puzzleGlyphs[g].kind == Glyph::Box;
                if (found) {
                    cairo_set_source_rgb(cr, 0.05, 0.25, 0.65);
                }
                // Digits the puzzle gives are bold and those to be found are of normal weight, so
                // they differ in a black and white print too.
                showText(cr, glyph.utf8, left, top + cell * 0.08, cell * 0.8, !found, true, width);
                // Boxes and rules set no colour themselves, so black has to be restored before the
                // next glyph.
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

// Keeps references to the puzzles and the options, not copies, so both must outlive the drawer.
class PageDrawer {
public:
    PageDrawer(const std::vector<SheetPuzzle>& puzzles, const SheetOptions& options)
        : m_puzzles(puzzles), m_options(options) {}

    int pagesPerPart() const {
        const int perPage = std::max(1, m_options.columns) * std::max(1, m_options.rows);
        // Rounds up: 7 puzzles at 6 to a page give (7 + 5) / 6 = 2 pages. No puzzles still give
        // one page, which carries only the heading.
        return std::max(1, (static_cast<int>(m_puzzles.size()) + perPage - 1) / perPage);
    }

    // `page` counts from 0 within its part. Columns and rows below 1 count as 1, as in
    // pagesPerPart; the two must agree or puzzles would be left out or pages stay empty.
    void drawPage(cairo_t* cr, int page, bool answers) const {
        const int columns = std::max(1, m_options.columns);
        const int rows = std::max(1, m_options.rows);
        const int perPage = columns * rows;
        // The PDF pages share one cairo context, so each page sets its own colours: white for the
        // background, then black for what follows.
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
            const std::size_t index = static_cast<std::size_t>(page * perPage + i);
            if (index >= m_puzzles.size()) {
                // The last page may have fewer puzzles than slots; the rest stay blank.
                break;
            }
            const SheetPuzzle& puzzle = m_puzzles[index];
            // Slots fill row by row: with 2 columns, i = 3 is the second column of the second row.
            const double x = margin + (i % columns) * slotWidth;
            const double y = margin + titleHeight + (i / columns) * slotHeight;
            showText(cr, headerOf(puzzle, answers), x, y, 10, false);
            const std::vector<std::string>& lines = answers ? puzzle.answer : puzzle.lines;
            // At least one full cell is assumed, so a puzzle without text does not divide by zero
            // below.
            const int halves = std::max(2, halfCellsOf(lines));
            // The smallest of three limits wins. With 2 columns a slot is about 255.6 wide; 8
            // points are kept free on each side, so a layout of 32 half cells allows 2 * 239.6 /
            // 32, about 15 points, and is drawn below the largest size. The height limit divides
            // what the header and 12 spare points leave by the number of lines.
            const double cell = std::min(
                {largestCell, 2 * (slotWidth - 16) / halves,
                 (slotHeight - headerHeight - 12) / std::max<std::size_t>(1, lines.size())});
            drawLayout(cr, lines, answers ? &puzzle.lines : nullptr, x + 8, y + headerHeight, cell);
        }
    }

private:
    const std::vector<SheetPuzzle>& m_puzzles;
    const SheetOptions& m_options;
};

// Cairo hands its output over in pieces. The closure is the string given when the surface was
// created, so that string must live until the surface is finished.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string failedToWrite(const std::string& path, int error) {
    return path + " を書けません (" + std::strerror(error) + ")";
}

} // namespace

SheetWriteResult writePdf(const std::string& path, const std::vector<SheetPuzzle>& puzzles,
                          const SheetOptions& options) {
    SheetWriteResult result;
    std::string bytes;
    const PageDrawer drawer(puzzles, options);
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendBytes, &bytes, pageWidth, pageHeight);
    cairo_t* cr = cairo_create(surface);
    for (bool answers : {false, true}) {
        for (int page = 0; page < drawer.pagesPerPart(); ++page) {
            drawer.drawPage(cr, page, answers);
            cairo_show_page(cr);
        }
    }
    cairo_destroy(cr);
    // Finishing sends the remaining output to `bytes`, so the status is read only afterwards, and
    // the surface is destroyed after that.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        result.error = cairo_status_to_string(status);
        return result;
    }
    SafeWriter file;
    // The steps stop at the first that fails, and the writer's error then goes into the message.
    // The path is listed as written only after the commit.
    if (!file.open(path, WriteMode::Overwrite) || !file.write(bytes) || !file.commit()) {
        result.error = failedToWrite(path, file.error());
        return result;
    }
    result.written.push_back(path);
    return result;
}

SheetWriteResult writeSvg(const std::string& folder, const std::vector<SheetPuzzle>& puzzles,
                          const SheetOptions& options) {
    SheetWriteResult result;
    const PageDrawer drawer(puzzles, options);
    std::vector<std::pair<std::string, std::string>> pages; // path, SVG
    for (bool answers : {false, true}) {
        for (int page = 0; page < drawer.pagesPerPart(); ++page) {
            std::string bytes;
            // Each page gets its own surface and string, because a page becomes a file of its own.
            cairo_surface_t* surface =
                cairo_svg_surface_create_for_stream(appendBytes, &bytes, pageWidth, pageHeight);
            cairo_t* cr = cairo_create(surface);
            drawer.drawPage(cr, page, answers);
            cairo_destroy(cr);
            // The output must be complete before the string is moved into the list below.
            cairo_surface_finish(surface);
            cairo_surface_destroy(surface);
            char name[32];
            // Numbers start at 1 and are padded to two digits, as in puzzles-01.svg, so names sort
            // in page order up to 99.
            std::snprintf(name, sizeof name, "%s-%02d.svg", answers ? "answers" : "puzzles",
                          page + 1);
            pages.emplace_back(name, std::move(bytes));
        }
    }
    NewFileFolder files;
    if (!files.open(folder)) {
        result.error = failedToWrite(folder, files.error());
        return result;
    }
    // Every name is checked before the first page is written, so that a refusal leaves the
    // folder as it was; each page is then created new, never over a file nor through a link.
    for (const auto& [name, bytes] : pages) {
        struct stat status;
        // Success means the name is taken. Links are not followed, so a link whose target is gone
        // counts as taken as well.
        if (::fstatat(files.descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
            result.error = failedToWrite(folder + "/" + name, EEXIST);
            return result;
        }
    }
    for (const auto& [name, bytes] : pages) {
        if (!files.create(name, bytes)) {
            // Pages created before the failure stay in the folder, and `written` still lists them
            // beside the error.
            result.error = failedToWrite(folder + "/" + name, files.error());
            return result;
        }
        result.written.push_back(folder + "/" + name);
    }
    return result;
}

} // namespace veltrum::sheets
