/*
 * Turns puzzles into files: the text is converted to UTF-8, the renderer passed in draws it into
 * byte strings in memory, and those bytes are then written out. Drawing is finished before any
 * file is opened, so a drawing error leaves the disk untouched. Failures come back as text in the
 * result, never as a partly filled success.
 */
#include "sheetfiles.h"

#include "codec/cp932utf8.h"
#include "files/newfilefolder.h"
#include "files/safewrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace veltrum::sheets {

namespace {

// Taken by value, so the caller's puzzles keep their code page 932 text and the renderer gets the
// converted copy.
std::vector<SheetPuzzle> inUtf8(std::vector<SheetPuzzle> puzzles) {
    for (SheetPuzzle& puzzle : puzzles) {
        for (std::vector<std::string>* lines : {&puzzle.lines, &puzzle.answer}) {
            for (std::string& line : *lines) {
                line = decodeCp932(line);
            }
        }
    }
    return puzzles;
}

std::string failedToWrite(const std::string& path, int error) {
    return path + " を書けません (" + std::strerror(error) + ")";
}

} // namespace

SheetWriteResult writePdf(const std::string& path, const std::vector<SheetPuzzle>& puzzles,
                          const SheetOptions& options, const SheetRenderer& renderer) {
    SheetWriteResult result;
    const RenderedSheets rendered = renderer.pdf(inUtf8(puzzles), options);
    // One PDF is one document; insisting on exactly one entry also makes pages[0] below valid.
    if (!rendered.error.empty() || rendered.pages.size() != 1) {
        result.error = path + " を描けません (" + rendered.error + ")";
        return result;
    }
    SafeWriter file;
    // The chain stops at the first step that fails, so commit runs only once the whole document
    // has been written.
    if (!file.open(path, WriteMode::Overwrite) || !file.write(rendered.pages[0]) ||
        !file.commit()) {
        result.error = failedToWrite(path, file.error());
        return result;
    }
    result.written.push_back(path);
    return result;
}

SheetWriteResult writeSvg(const std::string& folder, const std::vector<SheetPuzzle>& puzzles,
                          const SheetOptions& options, const SheetRenderer& renderer) {
    SheetWriteResult result;
    const RenderedSheets rendered = renderer.svg(inUtf8(puzzles), options);
    if (!rendered.error.empty()) {
        result.error = folder + " に描けません (" + rendered.error + ")";
        return result;
    }
    // At least 1, so the remainder below is defined. With 7 puzzles at 2 by 3 it is 2: pages 0 and
    // 1 become puzzles-01 and puzzles-02, pages 2 and 3 become answers-01 and answers-02.
    const int perPart = puzzlePages(puzzles.size(), options);
    std::vector<std::string> names;
    for (std::size_t page = 0; page < rendered.pages.size(); ++page) {
        const bool answers = static_cast<int>(page) >= perPart;
        char name[32];
        std::snprintf(name, sizeof name, "%s-%02d.svg", answers ? "answers" : "puzzles",
                      static_cast<int>(page) % perPart + 1);
        names.emplace_back(name);
    }
    NewFileFolder files;
    if (!files.open(folder)) {
        result.error = failedToWrite(folder, files.error());
        return result;
    }
    // Every name is checked before the first page is written, so that a refusal leaves the
    // folder as it was; each page is then created new, never over a file nor through a link.
    for (const std::string& name : names) {
        struct stat status;
        // Not following links makes a dangling link count as a taken name too.
        if (::fstatat(files.descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
            result.error = failedToWrite(folder + "/" + name, EEXIST);
            return result;
        }
    }
    for (std::size_t page = 0; page < names.size(); ++page) {
        // A failure here stops the run, but the pages already made stay in the folder and are
        // listed in `written`.
        if (!files.create(names[page], rendered.pages[page])) {
            result.error = failedToWrite(folder + "/" + names[page], files.error());
            return result;
        }
        result.written.push_back(folder + "/" + names[page]);
    }
    return result;
}

} // namespace veltrum::sheets
