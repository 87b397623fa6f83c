// The printed sheets: a PDF of puzzle and answer pages, SVG pages created new.
#include "sheets/linkedrenderer.h"
#include "sheets/sheetfiles.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veltrum::sheets {
namespace {

using testing::readBytes;
using testing::sjis;
using testing::TempFolder;
using testing::writeBytes;

// The entries differ only in their first two values, 1 and 100, 2 and 200 and so on. All share the
// same lines, first the puzzle with boxes and then the full answer of 123 × 45, so tests can ask
// for any number of them to fill pages.
std::vector<SheetPuzzle> puzzles(int count) {
    std::vector<SheetPuzzle> list;
    for (int i = 1; i <= count; ++i) {
        list.push_back({i,
                        100L * i,
                        3,
                        {sjis("　□２□"), sjis("　×□□"), sjis("────"), sjis("　□１５"),
                         sjis("４□２"), sjis("────"), sjis("５５□５")},
                        {sjis("　１２３"), sjis("　×４５"), sjis("────"), sjis("　６１５"),
                         sjis("４９２"), sjis("────"), sjis("５５３５")}});
    }
    return list;
}

// Pages of a PDF as cairo writes them: one "/Type /Page" object each.
int pageCount(const std::string& pdf) {
    int pages = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1)) {
        // The search text is also the start of "/Type /Pages", the node that groups the pages.
        // Comparing 12 characters takes in the final s, and such a match adds 0.
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    }
    return pages;
}

TEST(PuzzleSheet, PdfHasThePuzzlePagesThenAsManyAnswerPages) {
    TempFolder folder;
    // Six puzzles fit on a page: 6 need one puzzle page and one answer page, while 7 need two of
    // each.
    for (const auto& [count, pages] : {std::pair{1, 2}, {6, 2}, {7, 4}}) {
        const std::string path = folder.path("book-" + std::to_string(count) + ".pdf");
        const SheetWriteResult result = writePdf(path, puzzles(count), {}, linkedRenderer());
        ASSERT_TRUE(result.ok()) << result.error;
        const std::string pdf = readBytes(path);
        EXPECT_TRUE(pdf.starts_with("%PDF-"));
        EXPECT_EQ(pageCount(pdf), pages) << count << " puzzles";
    }
}

TEST(PuzzleSheet, PdfIntoAMissingFolderFailsAndSaysWhere) {
    TempFolder folder;
    const std::string path = folder.path("missing/book.pdf");
    const SheetWriteResult result = writePdf(path, puzzles(1), {}, linkedRenderer());
    EXPECT_FALSE(result.ok());
    // The message has to contain the full path, so the user can see which file could not be
    // written.
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
}

TEST(PuzzleSheet, SvgPagesAreNewFilesAndNeverReplaceOne) {
    TempFolder folder;
    const SheetWriteResult result = writeSvg(folder.path("."), puzzles(7), {}, linkedRenderer());
    ASSERT_TRUE(result.ok()) << result.error;
    // Seven puzzles fill two puzzle pages and two answer pages, each a file of its own.
    ASSERT_EQ(result.written.size(), 4u);
    EXPECT_TRUE(readBytes(folder.path("puzzles-01.svg")).find("<svg") != std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.path("answers-02.svg")));

    TempFolder second;
    writeBytes(second.path("answers-01.svg"), "KEEP ME");
    // A link whose target does not exist. Opening it for writing in the usual way would follow it
    // and create elsewhere.svg, so the last check looks for that file.
    std::filesystem::create_symlink(second.path("elsewhere.svg"), second.path("puzzles-02.svg"));
    const SheetWriteResult refused = writeSvg(second.path("."), puzzles(7), {}, linkedRenderer());
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(readBytes(second.path("answers-01.svg")), "KEEP ME");
    EXPECT_FALSE(std::filesystem::exists(second.path("elsewhere.svg")));
}

} // namespace
} // namespace veltrum::sheets
