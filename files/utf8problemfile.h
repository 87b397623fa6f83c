// A problem file written in UTF-8: converted to code page 932 piece by piece as it is read,
// so that it stops where a code page 932 file stops (a byte 26, a line too long, a file too
// large) and never holds more than a block of it in memory.
#pragma once

#include "problemfile.h"

#include "codec/cp932utf8.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace veltrum {

// Why the text could not be converted.
struct Utf8Fault {
    enum class Kind {
        NotUtf8,    // the bytes are not well-formed UTF-8
        Unmappable, // a character that code page 932 lacks
    };
    Kind kind = Kind::NotUtf8;
    std::size_t line = 0; // from 1
    std::string bytes;    // the ill-formed bytes, or the character as UTF-8
};

struct Utf8ProblemFile {
    ProblemFileContent content; // the lines before a fault stay, as after a line too long
    std::optional<Utf8Fault> fault;
};

// Converts and parses a problem file a block at a time. A byte-order mark at the start is
// skipped.
class Utf8ProblemFileParser {
public:
    // False once the rest of the file does not matter.
    bool feed(std::string_view bytes);
    void readFailed();
    Utf8ProblemFile finish();

private:
    bool process(bool atEnd);
    bool convert(std::string_view text);
    void fault(Utf8Fault::Kind kind, std::string_view bytes, std::string_view before);

    Cp932Encoder m_encoder;
    ProblemFileParser m_parser;
    std::optional<Utf8Fault> m_fault;
    std::string m_block;     // a held-back unfinished sequence, then the next bytes
    std::string m_converted; // the block in code page 932
    std::size_t m_line = 1;  // of the first byte of m_block
    bool m_atStart = true;   // a byte-order mark may come
    bool m_ended = false;
};

Utf8ProblemFile parseUtf8ProblemFile(std::string_view bytes);
// Reads an open file (or standard input) to its end, or to where the rest does not matter.
Utf8ProblemFile readUtf8ProblemFile(std::FILE* file);

// The bytes as "E0 80 AF".
std::string hexBytes(std::string_view bytes);

} // namespace veltrum
