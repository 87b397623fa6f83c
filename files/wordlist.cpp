/*
 * Turns raw dictionary bytes into lists of unique code page 932 words. A loader settles the path,
 * reads the whole file into memory and hands the bytes to one of four parsers, which cut them into
 * lines, filter and convert them and pass each result to a collector that fills the list. The
 * parsers know nothing of files, so the loaders copy the path, package and error onto the parsed
 * list afterwards. SKK text is split while still EUC-JP, and its pieces are classified as hiragana
 * or kanji only after conversion, because those tests compare code page 932 codes.
 */
#include "wordlist.h"

#include "codec/cp932utf8.h"
#include "codec/exactconverter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace veltrum {
namespace {

constexpr std::string_view englishPath = "/usr/share/dict/american-english";
// The large dictionary first; the plain one is what smaller installs have.
constexpr std::string_view skkPaths[] = {"/usr/share/skk/SKK-JISYO.L", "/usr/share/skk/SKK-JISYO"};
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Adds words in order, dropping repeats.
class WordCollector {
public:
    // Keeps a reference and writes straight into the list, so the list must outlive the collector.
    explicit WordCollector(WordList& list) : m_list(list) {}
    void take(std::string word) {
        // The set stores its own copy, which leaves the original free to be moved into the list. A
        // repeat changes nothing, not even the skipped count.
        if (m_seen.insert(word).second) {
            m_list.words.push_back(std::move(word));
        }
    }
    void skip() { ++m_list.skipped; }

private:
    WordList& m_list;
    std::unordered_set<std::string> m_seen;
};

// Calls f with every line, its line end (LF or CR LF) removed.
template <typename F> void forEachLine(std::string_view text, F&& f) {
    // Empty lines are passed on too, which lets callers count line numbers. A last line without LF
    // still counts, but nothing follows a final LF: "a\n\nb" gives "a", "" and "b", while "a\n"
    // gives only "a".
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        f(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

// Works on bytes before the encoding is checked. That cannot cut a character in half, since the
// second byte of a code page 932 pair is 0x40 or higher and UTF-8 uses no ASCII byte inside a
// longer sequence.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Steps from lead byte to lead byte, requiring the right number of continuation bytes (0x80 to
// 0xBF) after each. Code page 932 text usually fails at once: あ is 82 A0 there, and 0x82 cannot
// start a sequence.
bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = b < 0x80                 ? 1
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

// Joins two bytes into one code, so 82 A0 becomes 0x82A0. The caller must make sure that i + 1 is
// inside the text.
unsigned codeAt(std::string_view cp932, std::size_t i) {
    return static_cast<unsigned char>(cp932[i]) << 8 | static_cast<unsigned char>(cp932[i + 1]);
}

enum class JapaneseKind { Hiragana, Katakana, Kanji, Other };

// The kind of each character of a code page 932 text; Other for any single byte.
template <typename F> bool allCharacters(std::string_view cp932, F&& accept) {
    // An even size guarantees a second byte for every step of two. Empty text fails here, so no
    // caller accepts an empty word.
    if (cp932.empty() || cp932.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < cp932.size(); i += 2) {
        const auto lead = static_cast<unsigned char>(cp932[i]);
        // An ASCII byte in lead position ends the check without asking accept. Two half-width
        // katakana such as B1 B2 get past this and are read as 0xB1B2, which fits no range below
        // and stays Other.
        if (lead < 0x81) {
            return false;
        }
        const unsigned code = codeAt(cp932, i);
        JapaneseKind kind = JapaneseKind::Other;
        if ((code >= 0x829F && code <= 0x82F1) || code == 0x815B) {
            kind = JapaneseKind::Hiragana; // with the long vowel mark, as in らーめん
        } else if (code >= 0x8340 && code <= 0x8396 && code != 0x837F) {
            // 0x837F is excluded because 0x7F is never a second byte in code page 932; the
            // katakana codes run on at 0x8380.
            kind = JapaneseKind::Katakana;
        } else if ((code >= 0x889F && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA) ||
                   lead == 0xED || lead == 0xEE || (lead >= 0xFA && lead <= 0xFC) ||
                   code == 0x8158) {
            kind = JapaneseKind::Kanji; // with the repeat mark, as in 人々
        }
        if (!accept(kind)) {
            return false;
        }
    }
    return true;
}

bool isHiraganaWord(std::string_view cp932) {
    return allCharacters(cp932, [](JapaneseKind k) { return k == JapaneseKind::Hiragana; });
}

// Accepts kana mixed with kanji but wants at least one kanji: 食べ物 passes, たべもの does not. The walk
// stops at the first Other, when the flag may already be set, so both results are needed.
bool isKanjiWord(std::string_view cp932) {
    bool kanji = false;
    const bool allJapanese = allCharacters(cp932, [&](JapaneseKind k) {
        kanji = kanji || k == JapaneseKind::Kanji;
        return k != JapaneseKind::Other;
    });
    return allJapanese && kanji;
}

// One SKK dictionary line split into its reading (never empty) and its candidates; nothing
// for comments and lines of another shape.
struct SkkEntry {
    std::string_view reading;
    std::string_view candidates; // "/c1/c2;note/"
};

std::optional<SkkEntry> skkEntry(std::string_view line) {
    if (line.empty() || line.front() == ';') {
        return std::nullopt;
    }
    const std::size_t blank = line.find(' ');
    // A blank at position 0 would give an empty reading, and hasOkurigana calls back() and front()
    // on the reading without a check of its own.
    if (blank == 0 || blank == std::string_view::npos || blank + 1 >= line.size() ||
        line[blank + 1] != '/') {
        return std::nullopt;
    }
    return SkkEntry{line.substr(0, blank), line.substr(blank + 1)};
}

// An okuri-ari reading ends in the Latin letter of its conjugated ending, as in "あいs".
bool hasOkurigana(std::string_view reading) {
    // The first byte must be non-ASCII as well, so a Latin abbreviation such as "abc" is not taken
    // for a conjugated stem.
    const auto last = static_cast<unsigned char>(reading.back());
    return reading.size() > 1 && last >= 'a' && last <= 'z' &&
           static_cast<unsigned char>(reading.front()) >= 0x80;
}

// Walks the okuri-nasi entries of an SKK dictionary whose reading is a plain hiragana word,
// with the reading in code page 932. The okuri-ari section and every okuri-ari entry are left
// out (their readings and candidates are stems only), and so are entries keyed by anything
// else: prefixes and suffixes (">てき"), numbers ("#がつ"), Latin abbreviations.
template <typename F>
void forEachSkkEntry(std::string_view eucJp, ExactConverter& converter, WordCollector& words,
                     F&& f) {
    // Starts false, so a dictionary without section headings is read as okuri-nasi throughout. The
    // headings begin with ';' and are therefore never entries themselves.
    bool okuriAri = false;
    forEachLine(eucJp, [&](std::string_view line) {
        if (line.starts_with(";; okuri-ari entries")) {
            okuriAri = true;
        } else if (line.starts_with(";; okuri-nasi entries")) {
            okuriAri = false;
        }
        const std::optional<SkkEntry> entry = skkEntry(line);
        // These lines are passed over without being counted; only an entry that reaches the
        // conversion below and fails there, or is not hiragana, adds to the skipped count.
        if (!entry || okuriAri || hasOkurigana(entry->reading)) {
            return;
        }
        std::optional<std::string> reading = converter.convert(entry->reading);
        if (reading && isHiraganaWord(*reading)) {
            f(std::move(*reading), entry->candidates);
        } else {
            words.skip();
        }
    });
}

// Reads the whole file, refusing a folder and, once past maxWordListBytes, anything larger.
WordList readFile(const std::string& path, std::string& bytes) {
    WordList list;
    list.path = path;
    const auto failed = [&](WordListError error, int errorNumber) {
        list.error = error;
        list.errorNumber = errorNumber;
        bytes.clear();
        return list;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return failed(WordListError::Unreadable, errno);
    }
    struct stat status {};
    // Opening a folder for reading succeeds on Linux, so it has to be caught here. If fstat itself
    // fails, reading goes ahead and reports its own error.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        return failed(WordListError::Unreadable, EISDIR);
    }
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            // Saved before close, which may overwrite errno.
            const int error = errno;
            ::close(fd);
            return failed(WordListError::Unreadable, error);
        }
        if (count == 0) {
            break;
        }
        // Tested before appending and against bytes actually read, so it also holds for a pipe,
        // which has no size to ask for. Exactly 64 MiB, or 1024 full buffers, is still accepted.
        if (bytes.size() + static_cast<std::size_t>(count) > maxWordListBytes) {
            ::close(fd);
            return failed(WordListError::TooLarge, 0);
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(fd);
    return list;
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// Joins what a parser found with where the bytes came from. Callers use it only after a successful
// read, so errorNumber can stay 0.
WordList withSource(WordList parsed, const WordList& source) {
    parsed.path = source.path;
    parsed.package = source.package;
    parsed.error = source.error;
    return parsed;
}

} // namespace

std::string_view builtInListPackage(BuiltInList list) {
    return list == BuiltInList::English ? "wamerican" : "skkdic";
}

WordList parseWordLines(std::string_view bytes) {
    WordList list;
    WordCollector words(list);
    const bool byteOrderMark = bytes.starts_with(utf8ByteOrderMark);
    if (byteOrderMark) {
        bytes.remove_prefix(utf8ByteOrderMark.size());
    }
    // The encoding is the file's, not a line's: one stray line of the other is named, and
    // does not turn every other line into nonsense.
    std::int64_t utf8Lines = 0;
    std::int64_t otherLines = 0;
    forEachLine(bytes, [&](std::string_view line) {
        if (!isAscii(line)) {
            ++(isUtf8(line) ? utf8Lines : otherLines);
        }
    });
    // A tie goes to UTF-8: one line of each kind makes the file UTF-8 and the other line
    // undecoded. A file of pure ASCII without a byte-order mark has no votes and is taken as code
    // page 932, which leaves its bytes unchanged.
    list.utf8 = byteOrderMark || (utf8Lines > 0 && utf8Lines >= otherLines);
    std::optional<ExactConverter> fromUtf8;
    if (list.utf8) {
        fromUtf8.emplace("CP932", "UTF-8");
    }
    std::int64_t lineNumber = 0;
    forEachLine(bytes, [&](std::string_view line) {
        // Counted before empty lines are dropped, so that the numbers match the user's file.
        ++lineNumber;
        line = trimmed(line);
        if (line.empty()) {
            return;
        }
        // Separates a line in the wrong encoding, whose number is kept, from a well-formed one
        // that fails conversion below and is only counted.
        if (list.utf8 ? !isUtf8(line) : !decodesAsCp932(line)) {
            list.undecodedLines.push_back(lineNumber);
            words.skip();
            return;
        }
        std::optional<std::string> word =
            fromUtf8 ? fromUtf8->convert(line) : std::optional<std::string>(line);
        if (word) {
            words.take(std::move(*word));
        } else {
            words.skip();
        }
    });
    return list;
}

WordList parseEnglishWords(std::string_view utf8) {
    WordList list;
    WordCollector words(list);
    forEachLine(utf8, [&](std::string_view line) {
        // Capitals mark names and abbreviations, an apostrophe a possessive, accents words
        // from other languages: only plain lower-case words are kept.
        const bool plain = !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
            return c >= 'a' && c <= 'z';
        });
        // An empty line is not plain either, so it adds to the skipped count here, unlike in
        // parseWordLines.
        if (plain) {
            words.take(std::string(line));
        } else {
            words.skip();
        }
    });
    return list;
}

WordList parseSkkReadings(std::string_view eucJp) {
    WordList list;
    WordCollector words(list);
    ExactConverter converter("CP932", "EUC-JP");
    forEachSkkEntry(eucJp, converter, words,
                    [&](std::string reading, std::string_view) { words.take(std::move(reading)); });
    return list;
}

WordList parseSkkCandidates(std::string_view eucJp) {
    WordList list;
    WordCollector words(list);
    ExactConverter converter("CP932", "EUC-JP");
    forEachSkkEntry(eucJp, converter, words, [&](const std::string&, std::string_view rest) {
        // For "/c1;note/c2/" the pieces are "", "c1;note", "c2": the leading slash yields an empty
        // piece that is ignored, and the loop ends once nothing follows the last slash. Cutting
        // before conversion works because EUC-JP characters beyond ASCII contain no byte below
        // 0x80.
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            std::string_view candidate = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            candidate = candidate.substr(0, candidate.find(';')); // the annotation
            if (candidate.empty()) {
                continue;
            }
            std::optional<std::string> word = converter.convert(candidate);
            if (word && isKanjiWord(*word)) {
                words.take(std::move(*word));
            } else {
                words.skip();
            }
        }
    });
    return list;
}

WordList loadWordFile(const std::string& path) {
    std::string bytes;
    WordList source = readFile(path, bytes);
    return source.ok() ? withSource(parseWordLines(bytes), source) : source;
}

WordList loadBuiltInList(BuiltInList list, const std::string& root) {
    std::string path;
    if (list == BuiltInList::English) {
        path = root + std::string(englishPath);
    } else {
        // The fallback when neither dictionary exists, so that a Missing error names the large
        // one.
        path = root + std::string(skkPaths[0]);
        for (std::string_view candidate : skkPaths) {
            if (exists(root + std::string(candidate))) {
                path = root + std::string(candidate);
                break;
            }
        }
    }
    WordList source;
    source.path = path;
    source.package = std::string(builtInListPackage(list));
    // Checked before reading so that an absent list is reported as Missing, with its package to
    // install, rather than as Unreadable.
    if (!exists(path)) {
        source.error = WordListError::Missing;
        return source;
    }
    std::string bytes;
    const WordList read = readFile(path, bytes);
    if (!read.ok()) {
        source.error = read.error;
        source.errorNumber = read.errorNumber;
        return source;
    }
    switch (list) {
    case BuiltInList::English:
        return withSource(parseEnglishWords(bytes), source);
    case BuiltInList::Kana:
        return withSource(parseSkkReadings(bytes), source);
    case BuiltInList::Kanji:
        break;
    }
    return withSource(parseSkkCandidates(bytes), source);
}

} // namespace veltrum
