#include "problemfile.h"

#include <array>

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
        if (byte == carriageReturn) {
            continue;
        }
        if (byte == endOfFile) {
            m_ended = true;
        } else if (byte == '\n') {
            takeLine();
        } else {
            m_line.push_back(byte);
            if (m_line.size() == lineReadBytes) {
                // The read buffer is full and holds no line feed.
                m_content.error = ProblemFileError::LineTooLong;
                m_ended = true;
            }
        }
    }
    return !m_ended;
}

void ProblemFileParser::readFailed() {
    if (!m_ended) {
        m_content.error = ProblemFileError::ReadError;
        m_ended = true;
    }
}

ProblemFileContent ProblemFileParser::finish() {
    if (m_content.error == ProblemFileError::None && !m_line.empty()) {
        takeLine();
    }
    m_ended = true;
    return std::move(m_content);
}

void ProblemFileParser::takeLine() {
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
}

ProblemFileContent parseProblemFile(std::string_view bytes) {
    ProblemFileParser parser;
    parser.feed(bytes);
    return parser.finish();
}

ProblemFileContent readProblemFile(std::FILE* file) {
    ProblemFileParser parser;
    std::array<char, 65536> buffer;
    for (;;) {
        const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file);
        if (!parser.feed(std::string_view(buffer.data(), count))) {
            break;
        }
        if (count < buffer.size()) {
            if (std::ferror(file)) {
                parser.readFailed();
            }
            break;
        }
    }
    return parser.finish();
}

std::string problemFileText(std::span<const std::string> annotationLines,
                            std::span<const std::string> problemLines) {
    std::string text;
    const auto writeLine = [&text](std::string_view line) {
        text.append(line);
        text.append(lineEnd);
    };
    if (!annotationLines.empty()) {
        writeLine(commentOpen);
        for (const std::string& line : annotationLines) {
            writeLine(line);
        }
        writeLine(commentClose);
    }
    for (const std::string& line : problemLines) {
        writeLine(line);
    }
    return text;
}

} // namespace veltrum
