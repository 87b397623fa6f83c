// Fuzzes the word-list readers on any file bytes: a user's file of one word a line, the
// English dictionary and the two readings of the SKK dictionary.
//
// - Every word is non-empty, whole code page 932 (the English ones plain a-z), holds no line
//   end and no blank at either end, and comes once.
// - A user's file of the words one a line, in code page 932, reads back as the same words.
#include "fuzzinput.h"

#include "codec/cp932utf8.h"
#include "files/wordlist.h"

#include <algorithm>
#include <set>

using namespace veltrum;

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

void checkWords(const WordList& list) {
    VELTRUM_FUZZ_CHECK(list.ok());
    VELTRUM_FUZZ_CHECK(list.skipped >= 0);
    std::set<std::string_view> seen;
    for (const std::string& word : list.words) {
        VELTRUM_FUZZ_CHECK(!word.empty());
        VELTRUM_FUZZ_CHECK(decodesAsCp932(word));
        VELTRUM_FUZZ_CHECK(word.find('\n') == std::string::npos);
        VELTRUM_FUZZ_CHECK(!isBlank(word.front()) && !isBlank(word.back()));
        VELTRUM_FUZZ_CHECK(seen.insert(word).second);
    }
}

// Whether the reader would take the text for UTF-8: only sequences of the right shape, of
// any value (the conversion refuses the bad ones line by line).
bool looksLikeUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t length = b < 0x80                 ? 1
                                   : b >= 0xC2 && b <= 0xDF ? 2
                                   : b >= 0xE0 && b <= 0xEF ? 3
                                   : b >= 0xF0 && b <= 0xF4 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::asText(data, size);

    const WordList user = parseWordLines(bytes);
    checkWords(user);
    std::string saved;
    for (const std::string& word : user.words) {
        saved += word;
        saved += '\n';
    }
    // Code page 932 text that happens to be well-formed UTF-8 is read as UTF-8: only the
    // other files must read back unchanged.
    if (!looksLikeUtf8(saved) || isAscii(saved)) {
        const WordList again = parseWordLines(saved);
        VELTRUM_FUZZ_CHECK(again.words == user.words && again.skipped == 0);
    }

    const WordList english = parseEnglishWords(bytes);
    checkWords(english);
    for (const std::string& word : english.words) {
        VELTRUM_FUZZ_CHECK(
            std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
    }

    checkWords(parseSkkReadings(bytes));
    checkWords(parseSkkCandidates(bytes));
    return 0;
}
