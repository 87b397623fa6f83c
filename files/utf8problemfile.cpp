#include "utf8problemfile.h"

#include "blockread.h"

#include <algorithm>

namespace veltrum {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr char endOfFile = 26;

enum class SequenceState { WellFormed, CutOff, IllFormed };

struct Sequence {
    SequenceState state;
    std::size_t length; // of the well-formed sequence, or of the bytes to name as ill-formed
};

bool isContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// The ill-formed bytes to name from `at`: the lead byte and the continuation bytes that follow
// it, as many as its form promises.
std::size_t promisedLength(unsigned char lead) {
    return lead >= 0xF0 && lead <= 0xF7   ? 4
           : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xC0 && lead <= 0xDF ? 2
                                          : 1;
}

std::size_t illFormedLength(std::string_view text, std::size_t at) {
    const std::size_t promised = promisedLength(static_cast<unsigned char>(text[at]));
    std::size_t length = 1;
    while (length < promised && at + length < text.size() &&
           isContinuation(static_cast<unsigned char>(text[at + length]))) {
        ++length;
    }
    return length;
}

// The UTF-8 sequence at `at`, checked as the Unicode standard defines well-formed UTF-8: no
// overlong forms, no surrogates, nothing above U+10FFFF.
Sequence sequenceAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {SequenceState::WellFormed, 1};
    }
    std::size_t trail = 0;
    unsigned char low = 0x80;  // the range of the first trail byte
    unsigned char high = 0xBF; // (the others are always 80 .. BF)
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {SequenceState::IllFormed, illFormedLength(text, at)};
    }
    for (std::size_t k = 1; k <= trail; ++k) {
        if (at + k == text.size()) {
            return {SequenceState::CutOff, k};
        }
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
            return {SequenceState::IllFormed, illFormedLength(text, at)};
        }
    }
    return {SequenceState::WellFormed, trail + 1};
}

std::size_t lineFeeds(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

bool Utf8ProblemFileParser::feed(std::string_view bytes) {
    if (m_ended) {
        return false;
    }
    m_block.append(bytes);
    return process(false);
}

void Utf8ProblemFileParser::readFailed() {
    if (!m_ended) {
        m_parser.readFailed();
        m_ended = true;
    }
}

Utf8ProblemFile Utf8ProblemFileParser::finish() {
    if (!m_ended) {
        process(true);
    }
    return {m_parser.finish(), std::move(m_fault)};
}

// Converts the well-formed part of m_block and passes it on; keeps a sequence cut off by the
// end of the block for the next one, unless the file ends there.
bool Utf8ProblemFileParser::process(bool atEnd) {
    std::string_view text = m_block;
    if (m_atStart) {
        if (!atEnd && text.size() < byteOrderMark.size() && byteOrderMark.starts_with(text)) {
            return true; // too short to tell yet
        }
        if (text.starts_with(byteOrderMark)) {
            text.remove_prefix(byteOrderMark.size());
        }
        m_atStart = false;
    }
    const std::size_t endMark = text.find(endOfFile);
    if (endMark != std::string_view::npos) {
        text = text.substr(0, endMark);
    }
    std::size_t at = 0;
    Sequence sequence{SequenceState::WellFormed, 0};
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at; // the common case, checked without a call
            continue;
        }
        sequence = sequenceAt(text, at);
        if (sequence.state != SequenceState::WellFormed) {
            break;
        }
        at += sequence.length;
    }
    if (!convert(text.substr(0, at))) {
        return false;
    }
    // A sequence cut off by the end of the block, or ill-formed bytes whose naming may go on
    // in the next block, waits for it.
    const bool cutOff = at < text.size() &&
                        (sequence.state == SequenceState::CutOff ||
                         (at + sequence.length == text.size() &&
                          sequence.length < promisedLength(static_cast<unsigned char>(text[at])) &&
                          !atEnd && endMark == std::string_view::npos));
    if (at < text.size() && (!cutOff || atEnd || endMark != std::string_view::npos)) {
        fault(Utf8Fault::Kind::NotUtf8,
              text.substr(at, cutOff ? text.size() - at : sequence.length), text.substr(0, at));
        return false;
    }
    if (endMark != std::string_view::npos) {
        m_ended = true;
        return false;
    }
    m_line += lineFeeds(text.substr(0, at));
    m_block.erase(0, static_cast<std::size_t>(text.data() - m_block.data()) + at);
    return true;
}

// Passes well-formed text on in code page 932. False when the file ends here: the parser
// stopped, or a character has no code page 932 form.
bool Utf8ProblemFileParser::convert(std::string_view text) {
    m_converted.clear();
    const std::size_t converted = m_encoder.encode(text, m_converted);
    if (!m_parser.feed(m_converted)) {
        m_ended = true;
        return false;
    }
    if (converted < text.size()) {
        fault(Utf8Fault::Kind::Unmappable,
              text.substr(converted, sequenceAt(text, converted).length),
              text.substr(0, converted));
        return false;
    }
    return true;
}

void Utf8ProblemFileParser::fault(Utf8Fault::Kind kind, std::string_view bytes,
                                  std::string_view before) {
    m_fault = Utf8Fault{kind, m_line + lineFeeds(before), std::string(bytes)};
    m_parser.abandonLine();
    m_ended = true;
}

Utf8ProblemFile parseUtf8ProblemFile(std::string_view bytes) {
    Utf8ProblemFileParser parser;
    parser.feed(bytes);
    return parser.finish();
}

Utf8ProblemFile readUtf8ProblemFile(std::FILE* file) {
    Utf8ProblemFileParser parser;
    feedFile(file, parser);
    return parser.finish();
}

std::string hexBytes(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!text.empty()) {
            text += ' ';
        }
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace veltrum
