// Fuzzes the problem-file loader on any file bytes.
//
// - Every line it gives is free of line feeds, bytes 13 and 26 and shorter than 127 bytes; it
//   reports a line too long exactly when the file holds one before its end.
// - Reading the same bytes from a FILE, or fed in pieces of any size, gives the same content.
// - Saving what a load gave and loading that again gives the same memos.
#include "fuzzinput.h"

#include "files/problemfile.h"

#include <algorithm>
#include <cstdio>

using namespace veltrum;

namespace {

bool sameContent(const ProblemFileContent& a, const ProblemFileContent& b) {
    return a.problemLines == b.problemLines && a.annotationLines == b.annotationLines &&
           a.error == b.error;
}

void checkLines(LinesView lines) {
    for (const std::string_view line : lines) {
        VELTRUM_FUZZ_CHECK(line.size() < lineReadBytes);
        VELTRUM_FUZZ_CHECK(line.find_first_of(std::string_view("\n\r\x1a", 3)) ==
                           std::string_view::npos);
    }
}

// Whether the file, up to its first byte 26, has a line of 127 bytes or more (bytes 13 not
// counted).
bool hasLongLine(std::string_view bytes) {
    std::size_t length = 0;
    for (const char byte : bytes) {
        if (byte == 26) {
            break;
        }
        if (byte == '\n') {
            length = 0;
        } else if (byte != '\r' && ++length == lineReadBytes) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::asText(data, size);
    const ProblemFileContent content = parseProblemFile(bytes);
    checkLines(content.problemLines);
    checkLines(content.annotationLines);
    VELTRUM_FUZZ_CHECK(content.error != ProblemFileError::ReadError);
    VELTRUM_FUZZ_CHECK((content.error == ProblemFileError::LineTooLong) == hasLongLine(bytes));
    for (const std::string_view line : content.problemLines) {
        VELTRUM_FUZZ_CHECK(!line.empty() && line.front() != '#');
        VELTRUM_FUZZ_CHECK(line != commentOpen && line != commentClose);
    }

    // In pieces whose sizes come from the bytes themselves.
    ProblemFileParser parser;
    for (std::size_t at = 0, step = 1; at < bytes.size(); at += step) {
        step = 1 + static_cast<unsigned char>(bytes[at]) % 61;
        parser.feed(bytes.substr(at, step));
    }
    VELTRUM_FUZZ_CHECK(sameContent(parser.finish(), content));

    if (size > 0) {
        std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        VELTRUM_FUZZ_CHECK(file != nullptr);
        const ProblemFileContent fromFile = readProblemFile(file);
        std::fclose(file);
        VELTRUM_FUZZ_CHECK(sameContent(fromFile, content));
    }

    if (content.error == ProblemFileError::None) {
        const std::string saved = problemFileText(content.annotationLines, content.problemLines);
        VELTRUM_FUZZ_CHECK(sameContent(parseProblemFile(saved), content));
    }
    return 0;
}
