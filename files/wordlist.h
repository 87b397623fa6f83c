// Word lists for the puzzle generator: the installed English and Japanese dictionaries, or a
// file of the user's, turned into code page 932 words.
//
// The built-in lists are found at run time where their Debian packages put them:
//   English  wamerican  /usr/share/dict/american-english  lower-case words of a-z only
//   Kana     skkdic     /usr/share/skk/SKK-JISYO.L         the readings, hiragana
//   Kanji    skkdic     /usr/share/skk/SKK-JISYO.L         the candidates of kanji and kana
// The SKK dictionary is EUC-JP; its entries with a conjugated ending (okuri-ari), its
// annotations after ';' and its entries with digits, Latin letters or other symbols are left
// out. A user's file holds one word a line, in code page 932 or UTF-8 (found out from the
// bytes: UTF-8 when it has a byte-order mark, which is dropped, or when no fewer of its lines
// with other than ASCII read as UTF-8 than not); blanks around a word are trimmed, empty lines
// skipped. A line that is not of the file's encoding is skipped, and its number kept to be
// named. A file of more than maxWordListBytes is refused, so that an endless one (a device, a
// pipe) is read no further.
//
// Words that code page 932 cannot hold, and lines of code page 932 with bytes that are no
// character, are skipped, never altered. Duplicates are dropped, first one kept, so the list
// keeps the file's order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum {

enum class BuiltInList { English, Kana, Kanji };

inline constexpr std::size_t maxWordListBytes = std::size_t{64} << 20;

enum class WordListError {
    None,
    Missing,    // a built-in list is not installed: install `package`
    Unreadable, // the file exists but could not be opened or read (errorNumber says why)
    TooLarge    // more than maxWordListBytes
};

struct WordList {
    std::vector<std::string> words;           // code page 932, in file order, no duplicates
    std::int64_t skipped = 0;                 // lines or candidates left out
    std::vector<std::int64_t> undecodedLines; // numbers (from 1) of lines not in the encoding
    bool utf8 = false;                        // a user's file was read as UTF-8
    WordListError error = WordListError::None;
    int errorNumber = 0; // errno of an Unreadable file
    std::string path;    // the file read, or looked for
    std::string package; // the Debian package of a built-in list ("wamerican", "skkdic")
    bool ok() const { return error == WordListError::None; }
};

// The Debian package that provides a built-in list.
std::string_view builtInListPackage(BuiltInList list);

// Loads a built-in list from its place under `root` ("" is the real file system; tests
// give a folder of their own).
WordList loadBuiltInList(BuiltInList list, const std::string& root = "");

// Loads a user's word file.
WordList loadWordFile(const std::string& path);

// The parsing alone, on the bytes of a file.
WordList parseWordLines(std::string_view bytes); // one word a line, code page 932 or UTF-8
WordList parseEnglishWords(std::string_view utf8);
WordList parseSkkReadings(std::string_view eucJp);   // hiragana readings
WordList parseSkkCandidates(std::string_view eucJp); // candidates of kanji and kana only

} // namespace veltrum
