// Problem files: the problem and annotation memos as the load and save commands keep them.
//
// A problem file is code page 932 text. Reading drops every byte 13, stops at a byte 26 and
// takes lines of at most 126 bytes. Lines between "<!--comment" and "comment-->", and outside
// such a block empty lines and lines starting with "#", are annotations (Memo5); all others are
// problem lines (Memo1). Writing gives one comment block, only when there are annotations,
// then the problem lines, every line ended by CR LF.
#pragma once

#include "packedlines.h"

#include "text/linesview.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum {

inline constexpr std::string_view commentOpen = "<!--comment";
inline constexpr std::string_view commentClose = "comment-->";
// Bytes one line read may take, its line feed included: a line holds at most one less.
inline constexpr std::size_t lineReadBytes = 127;
// The largest problem file a load takes, up to its byte 26 if any. A puzzle and its notes are
// a few kilobytes; the limit keeps a file of millions of lines from filling the memory.
inline constexpr std::size_t maxProblemFileBytes = std::size_t{1} << 20;

enum class ProblemFileError {
    None,
    ReadError,   // the file could not be read to its end
    LineTooLong, // a line of 127 bytes or more (line feed and bytes 13 not counted)
    TooLarge     // more than maxProblemFileBytes; no line is kept
};

// What a load found. On an error other than TooLarge, the lines before the failing one are kept.
struct ProblemFileContent {
    PackedLines problemLines;    // for Memo1, in file order
    PackedLines annotationLines; // for Memo5, in file order
    ProblemFileError error = ProblemFileError::None;
    std::size_t errorLine = 0; // the file line (from 1) where the error came
    // File lines (from 1) with bytes that do not decode as code page 932: shown, they would
    // not be what the file holds.
    std::vector<std::size_t> undecodableLines;
};

// Reads a problem file piece by piece, so a file of any size streams through.
class ProblemFileParser {
public:
    // Takes the next bytes. False once the rest of the file does not matter (a byte 26 or a
    // line too long came); further bytes are then ignored.
    bool feed(std::string_view bytes);
    // Marks a read error: what was read stays, the line being read is lost.
    void readFailed();
    // Ends the file before the line being read, which is lost; no error is marked.
    void abandonLine();
    // Ends the file; a last line without line feed is taken whole. Gives the content.
    ProblemFileContent finish();

private:
    void takeLine();

    void fail(ProblemFileError error);

    ProblemFileContent m_content;
    std::string m_line;           // the line being read, bytes 13 dropped
    std::size_t m_lineNumber = 1; // of the line being read
    std::size_t m_bytesRead = 0;
    bool m_inComment = false; // inside a comment block
    bool m_ended = false;     // a byte 26 or an error ended the file
};

ProblemFileContent parseProblemFile(std::string_view bytes);
// Reads an open file (or standard input) to its end; a read error is kept in the content.
ProblemFileContent readProblemFile(std::FILE* file);

// A memo line that a saved file could not give back: the load would refuse it, cut the file
// short at it, or change it.
struct UnsavableLine {
    enum class Reason {
        TooLong,         // more than lineReadBytes - 1 bytes
        ControlCharacter // a byte 13 (dropped on load), 10 (splits it) or 26 (ends the file)
    };
    bool annotation = false; // a line of Memo5, else of Memo1
    std::size_t index = 0;   // from 0
    Reason reason = Reason::TooLong;
};

// The first line that cannot be saved as it is, annotations first; nothing when all can.
std::optional<UnsavableLine> findUnsavableLine(LinesView annotationLines, LinesView problemLines);

// The bytes of a saved problem file.
std::string problemFileText(LinesView annotationLines, LinesView problemLines);

} // namespace veltrum
