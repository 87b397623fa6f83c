// Sorting the characters of a line by what they can be.
#include "linechars.h"

#include "equationtext.h"

#include "text/cp932chars.h"

namespace veltrum::equation::detail {
namespace {

// Works on the folded bytes, so a character that folds to its double-byte form needs only that one
// case below. One byte can only be a blank, a digit or Invalid; a double-byte character that no
// case names is a Symbol.
Char::Kind classify(const std::string& folded) {
    if (folded.size() == 1) {
        const char c = folded[0];
        // A carriage return counts as blank, so a line that kept one before its line feed can
        // still be a blank line or a rule.
        if (c == ' ' || c == '\t' || c == '\r') {
            return Char::Blank;
        }
        return c >= '0' && c <= '9' ? Char::Digit : Char::Invalid;
    }
    if (folded.size() != 2) {
        return Char::Invalid;
    }
    const auto lead = static_cast<unsigned char>(folded[0]);
    const auto trail = static_cast<unsigned char>(folded[1]);
    if (!isCp932Character(lead, trail)) {
        return Char::Invalid; // a code with no character stands for no symbol either
    }
    // The lead byte is the high half: 0x81 followed by 0x7B gives 0x817B, Plus.
    const unsigned code = (static_cast<unsigned>(lead) << 8) | trail;
    switch (code) {
    case 0x817B: // ＋ (and +)
        return Char::Plus;
    case 0x817C: // － (and -, −)
        return Char::Minus;
    case 0x8196: // ＊ (and *)
    case 0x817E: // ×
        return Char::Times;
    case 0x815E: // ／ (and /)
    case 0x8180: // ÷
        return Char::Divide;
    case 0x8181: // ＝ (and =)
        return Char::Equals;
    case 0x8169: // （ (and ()
        return Char::Open;
    case 0x816A: // ） (and ))
        return Char::Close;
    case 0x81A0: // □
    case 0x8148: // ？ (and ?)
        return Char::Hidden;
    case 0x849F: // ─
    case 0x815C: // ―
        return Char::RuleOnly;
    default:
        return Char::Symbol;
    }
}

} // namespace

std::vector<Char> splitChars(std::string_view line) {
    std::vector<Char> chars;
    int column = 0;
    int place = 0;
    for (std::size_t i = 0; i < line.size();) {
        // A lead byte that ends the line has no trail byte to pair with, so it is taken alone and
        // the next step cannot run past the end.
        const bool pair = isLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size();
        const std::size_t length = pair ? 2 : 1;
        Char c;
        c.folded = narrowDigits(widenAscii(line.substr(i, length)));
        c.kind = classify(c.folded);
        c.column = ++column;
        // Column counts characters while place counts printed width: a double-byte character and
        // then a digit have columns 1 and 2 but places 0 and 2. The width comes from the bytes as
        // given, so folding does not move what follows.
        c.place = place;
        c.width = static_cast<int>(length);
        place += c.width;
        chars.push_back(std::move(c));
        i += length;
    }
    return chars;
}

// Both paths end in a throw, as noreturn demands. The folded text must hold at least one byte.
void failNotASymbol(int line, const Char& c) {
    const std::string& bytes = c.folded;
    const bool character = bytes.size() == 1
                               ? isCp932Character(static_cast<unsigned char>(bytes[0]))
                               : isCp932Character(static_cast<unsigned char>(bytes[0]),
                                                  static_cast<unsigned char>(bytes[1]));
    if (character) {
        fail(line, c.column, text::notASymbol);
    }
    std::string message(text::undecodableBytesHead);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        static constexpr char hex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (i > 0) {
            message += ' ';
        }
        // High half first, so the byte 0x0A is written 0A.
        message += hex[byte >> 4];
        message += hex[byte & 0xF];
    }
    fail(line, c.column, message + std::string(text::undecodableBytesTail));
}

// An empty line counts as blank too.
bool isBlankLine(const std::vector<Char>& chars) {
    for (const Char& c : chars) {
        if (c.kind != Char::Blank) {
            return false;
        }
    }
    return true;
}

// The flag keeps an empty or all-blank line from passing as a rule.
bool isRule(const std::vector<Char>& chars) {
    bool any = false;
    for (const Char& c : chars) {
        if (c.kind == Char::Minus || c.kind == Char::RuleOnly) {
            any = true;
        } else if (c.kind != Char::Blank) {
            return false;
        }
    }
    return any;
}

// The pointer leads into this line's own characters, so it holds only while they stay in place.
const Char* ContentLine::firstMark() const {
    for (const Char& c : chars) {
        if (c.kind != Char::Blank) {
            return &c;
        }
    }
    return nullptr;
}

int ContentLine::firstColumn() const {
    const Char* mark = firstMark();
    return mark != nullptr ? mark->column : 1;
}

} // namespace veltrum::equation::detail
