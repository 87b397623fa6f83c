#include "files/wordlist.h"

#include "codec/exactconverter.h"
#include "tests/support/sjis.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace veltrum {
namespace {

using testing::sjis;
using Words = std::vector<std::string>;

std::string eucJp(std::string_view utf8) {
    return *ExactConverter("EUC-JP", "UTF-8").convert(utf8);
}

Words sjisWords(std::initializer_list<std::string_view> utf8) {
    Words words;
    for (std::string_view w : utf8) {
        words.push_back(sjis(w));
    }
    return words;
}

// A few lines in the shape of the SKK dictionary, with each kind of line it holds.
const std::string_view skkFixture = R"(;; -*- mode: fundamental; coding: euc-jp -*-
;; okuri-ari entries.
あいs /愛/哀/
かえr /帰/返/
;; okuri-nasi entries.
あい /愛/藍/哀;かなしい/
あいかぎ /合鍵/合い鍵/
らーめん /ラーメン/拉麺/
#がつ /#1月/
>てき /的/
ai /AI/
あいず /合図;sign/(concat "合\057図")/合図/
かな /仮名/かな/
しょうゆ /醤油/♪/
ほかのs /外の/
)";

TEST(WordList, SkkReadingsAreTheHiraganaKeysWithoutOkurigana) {
    const WordList list = parseSkkReadings(eucJp(skkFixture));
    EXPECT_EQ(list.words,
              sjisWords({"あい", "あいかぎ", "らーめん", "あいず", "かな", "しょうゆ"}));
    EXPECT_EQ(list.skipped, 3); // #がつ, >てき, ai
}

TEST(WordList, SkkCandidatesAreKanjiWordsWithoutAnnotations) {
    const WordList list = parseSkkCandidates(eucJp(skkFixture));
    // Okuri-ari stems (帰, 返, 外の) and candidates of kana only, symbols or Lisp are left out;
    // 合図 comes once although it stands twice.
    EXPECT_EQ(list.words,
              sjisWords({"愛", "藍", "哀", "合鍵", "合い鍵", "拉麺", "合図", "仮名", "醤油"}));
}

// A line that starts with its blank has no reading: it is of no shape the dictionary knows,
// and nothing is read before it.
TEST(WordList, SkkLineWithoutReadingIsNoEntry) {
    const std::string dictionary = eucJp("あい /愛/\n /藍/\n");
    EXPECT_EQ(parseSkkReadings(dictionary).words, sjisWords({"あい"}));
    EXPECT_EQ(parseSkkReadings(dictionary).skipped, 0);
    EXPECT_EQ(parseSkkCandidates(dictionary).words, sjisWords({"愛"}));
}

TEST(WordList, UserFilesInCodePage932OrUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        Words words;
        std::int64_t skipped;
        std::vector<std::int64_t> undecoded; // lines named as not of the file's encoding
    };
    const std::vector<Case> cases{
        {"UTF-8 with a byte-order mark, CR LF and blanks",
         "\xEF\xBB\xBF"
         "さくら\r\n  send \r\n\r\nさくら\n",
         sjisWords({"さくら", "send"}),
         0,
         {}},
        {"code page 932 stays as it is", sjis("さくら\n桜\n"), sjisWords({"さくら", "桜"}), 0, {}},
        {"a character code page 932 lacks is skipped, not altered",
         "caf\xC3\xA9\n\xF0\x9F\x8D\xA3\nsushi\n",
         {"sushi"},
         2,
         {}},
        // Unicode tag characters (U+E0001, U+E007F) would be dropped by iconv unseen, leaving
        // "caf" and an empty word.
        {"a tag character is a character code page 932 lacks",
         "caf\xF3\xA0\x80\x81\n\xF3\xA0\x81\xBF\nsushi\n",
         {"sushi"},
         2,
         {}},
        {"code page 932 bytes that are no character are skipped, not kept",
         sjis("さくら\n") + "\x81\n\x85\x40\n\xA0\nABC\n",
         sjisWords({"さくら", "ABC"}),
         3,
         {2, 3, 4}},
        // One stray line does not turn the others into nonsense: it is named and left out.
        {"a code page 932 line in a UTF-8 list",
         "さくら\n\nsend\n" + sjis("桜") + "\n",
         sjisWords({"さくら", "send"}),
         1,
         {4}},
        {"no line end at the end", "one\ntwo", {"one", "two"}, 0, {}},
    };
    for (const Case& c : cases) {
        const WordList list = parseWordLines(c.bytes);
        EXPECT_EQ(list.words, c.words) << c.name;
        EXPECT_EQ(list.skipped, c.skipped) << c.name;
        EXPECT_EQ(list.undecodedLines, c.undecoded) << c.name;
    }
}

TEST(WordList, EnglishKeepsPlainLowerCaseWords) {
    const WordList list = parseEnglishWords("Aaron\nabbey\nabbey's\nabc\n\xC3\xA9"
                                            "clair\nABM\nzoo\n");
    EXPECT_EQ(list.words, (Words{"abbey", "abc", "zoo"}));
    EXPECT_EQ(list.skipped, 4);
}

TEST(WordList, BuiltInListsAreFoundOrNamedWithTheirPackage) {
    testing::TempFolder root;
    WordList missing = loadBuiltInList(BuiltInList::Kana, root.path(""));
    EXPECT_EQ(missing.error, WordListError::Missing);
    EXPECT_EQ(missing.package, "skkdic");
    EXPECT_NE(missing.path.find("/usr/share/skk/"), std::string::npos);
    EXPECT_EQ(loadBuiltInList(BuiltInList::English, root.path("")).package, "wamerican");

    std::filesystem::create_directories(root.path("usr/share/dict"));
    std::ofstream(root.path("usr/share/dict/american-english")) << "zebra\nZeus\n";
    const WordList english = loadBuiltInList(BuiltInList::English, root.path(""));
    EXPECT_TRUE(english.ok());
    EXPECT_EQ(english.words, (Words{"zebra"}));

    // Without the large SKK dictionary the plain one serves.
    std::filesystem::create_directories(root.path("usr/share/skk"));
    std::ofstream(root.path("usr/share/skk/SKK-JISYO"), std::ios::binary) << eucJp("あい /愛/\n");
    const WordList kanji = loadBuiltInList(BuiltInList::Kanji, root.path(""));
    EXPECT_TRUE(kanji.ok());
    EXPECT_EQ(kanji.words, sjisWords({"愛"}));

    const WordList unreadable = loadWordFile(root.path("no-such-file"));
    EXPECT_EQ(unreadable.error, WordListError::Unreadable);
}

} // namespace
} // namespace veltrum
