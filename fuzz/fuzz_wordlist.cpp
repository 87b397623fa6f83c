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
    // Code page 932 words that happen to look like UTF-8 may be taken for it: the file must
    // read back unchanged whenever it is read as code page 932, or is plain ASCII.
    const WordList again = parseWordLines(saved);
    if (!again.utf8 || isAscii(saved)) {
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
