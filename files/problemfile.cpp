/*
 * Turns the bytes of a problem file into two lists of lines and back. The parser gathers bytes in
 * m_line during feed, and takeLine sorts each finished line; finish takes the last one and must be
 * the final call, as it moves the content out. m_ended makes feed ignore input once the file is
 * over. For saving, findUnsavableLine checks the lines, and problemFileText joins them without
 * checks of its own.
 */
#include "problemfile.h"

#include "blockread.h"

#include "codec/cp932utf8.h"

namespace veltrum {
namespace {

constexpr char carriageReturn = 13;
constexpr char endOfFile = 26;
constexpr std::string_view lineEnd = "\r\n";

} // namespace

bool ProblemFileParser::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        if (m_ended) {
            break;
        }
        // Tested before the count: 1048576 bytes followed by a byte 26 still load, but followed by
        // another byte they are too large. Dropped bytes 13 count too.
        if (byte == endOfFile) {
            m_ended = true;
            break;
        }
        if (++m_bytesRead > maxProblemFileBytes) {
            fail(ProblemFileError::TooLarge);
            break;
        }
        if (byte == carriageReturn) {
            continue;
        }
        if (byte == '\n') {
            takeLine();
        } else {
            m_line.push_back(byte);
            // 126 bytes fit; the 127th ends the file, and the partial line is not stored.
            if (m_line.size() == lineReadBytes) {
                // The read buffer is full and holds no line feed.
                fail(ProblemFileError::LineTooLong);
            }
        }
    }
    return !m_ended;
}

void ProblemFileParser::readFailed() {
    if (!m_ended) {
        fail(ProblemFileError::ReadError);
    }
}

void ProblemFileParser::abandonLine() {
    m_line.clear();
    m_ended = true;
}

void ProblemFileParser::fail(ProblemFileError error) {
    m_content.error = error;
    m_content.errorLine = m_lineNumber;
    m_ended = true;
    if (error == ProblemFileError::TooLarge) {
        m_content.problemLines = {};
        m_content.annotationLines = {};
    }
}

ProblemFileContent ProblemFileParser::finish() {
    // Text before a byte 26 still counts as a line, but after an error the partial line is
    // dropped. A final line feed adds no empty line, since m_line is then empty.
    if (m_content.error == ProblemFileError::None && !m_line.empty()) {
        takeLine();
    }
    m_ended = true;
    return std::move(m_content);
}

void ProblemFileParser::takeLine() {
    if (!decodesAsCp932(m_line)) {
        m_content.undecodableLines.push_back(m_lineNumber);
    }
    // A marker must be the whole line, and goes into neither list wherever it stands.
    if (m_line == commentOpen) {
        m_inComment = true;
    } else if (m_line == commentClose) {
        m_inComment = false;
    } else if (m_inComment || m_line.empty() || m_line.front() == '#') {
        m_content.annotationLines.push_back(m_line);
    } else {
        m_content.problemLines.push_back(m_line);
    }
    m_line.clear();
    ++m_lineNumber;
}

ProblemFileContent parseProblemFile(std::string_view bytes) {
    ProblemFileParser parser;
    parser.feed(bytes);
    return parser.finish();
}

ProblemFileContent readProblemFile(std::FILE* file) {
    ProblemFileParser parser;
    feedFile(file, parser);
    return parser.finish();
}

std::optional<UnsavableLine> findUnsavableLine(LinesView annotationLines, LinesView problemLines) {
    for (const bool annotation : {true, false}) {
        const LinesView lines = annotation ? annotationLines : problemLines;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const std::string_view line = lines[index];
            // Trail bytes in code page 932 start at 0x40, so this byte search cannot match half a
            // character.
            if (line.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string_view::npos) {
                return UnsavableLine{annotation, index, UnsavableLine::Reason::ControlCharacter};
            }
            if (line.size() >= lineReadBytes) {
                return UnsavableLine{annotation, index, UnsavableLine::Reason::TooLong};
            }
        }
    }
    return std::nullopt;
}

std::string problemFileText(LinesView annotationLines, LinesView problemLines) {
    std::string text;
    const auto writeLine = [&text](std::string_view line) {
        text.append(line);
        text.append(lineEnd);
    };
    // One annotation and two problem lines give five lines: opening marker, annotation, closing
    // marker and the two problem lines.
    if (!annotationLines.empty()) {
        writeLine(commentOpen);
        for (const std::string_view line : annotationLines) {
            writeLine(line);
        }
        writeLine(commentClose);
    }
    for (const std::string_view line : problemLines) {
        writeLine(line);
    }
    return text;
}

} // namespace veltrum
