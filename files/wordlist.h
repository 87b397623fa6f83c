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
// bytes; a byte-order mark is dropped); blanks around a word are trimmed, empty lines skipped.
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

enum class WordListError {
    None,
    Missing,   // a built-in list is not installed: install `package`
    Unreadable // the file exists but could not be opened or read
};

struct WordList {
    std::vector<std::string> words; // code page 932, in file order, no duplicates
    std::int64_t skipped = 0;       // lines or candidates left out
    WordListError error = WordListError::None;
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
