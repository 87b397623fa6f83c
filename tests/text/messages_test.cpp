/*
 * Compares the byte constants of the message texts with the same texts written readably and
 * converted by sjis(), so that a constant and its wording cannot drift apart unnoticed. A constant
 * missing from the table is not checked.
 */
#include "text/messages.h"

#include "tests/support/sjis.h"

#include <gtest/gtest.h>

namespace veltrum {
namespace {

using testing::sjis;

// The bytes the build made of the readable texts (with the iconv of the build machine) are
// the ones the program's own conversion makes of them.
TEST(Messages, ByteLiteralsAreTheirJapaneseTexts) {
    // Heads and tails are pieces that get joined to other text, so their blanks count: several
    // tails begin with one. A new message needs its own pair here.
    const std::pair<std::string_view, const char*> cases[] = {
        {text::tooManyLetters, "覆面が１０超。"},
        {text::tooFewWords, "問題行数が不足。"},
        {text::tooManyLines, "問題行数が１４超。"},
        {text::lineTooLong, "１行が３１バイト超。"},
        {text::tooManyWords, "単語数が１４超。"},
        {text::notAnIntegerTail, "' は整数ではありません"},
        {text::noSolution, "解はありません。"},
        {text::uniqueSolution, "一意解です。"},
        {text::manySolutionsTail, "個の解があります。"},
        {text::outOfMemory, "メモリが足りないため、解の記録を中断しました。"},
        {text::cannotOpenInput, "入力ファイルを開けません"},
        {text::cannotReadInput, "入力ファイルを読めません"},
        {text::inputLineTooLong, "入力ファイルの行が長すぎます"},
        {text::cannotOpenOutput, "出力ファイルが開けません"},
        {text::cannotWriteOutput, "出力ファイルに書けません"},
        {text::inputTooLarge, "入力ファイルが大きすぎます"},
        {text::undecodableBytes, "入力ファイルにコードページ 932 として読めないバイトがあります"},
        {text::notUtf8, "UTF-8 として正しくありません"},
        {text::notEnoughMemory, "メモリが足りません。"},
        {text::cannotSaveHead, "保存できません: "},
        {text::annotationLineHead, "注釈の "},
        {text::problemLineHead, "問題の "},
        {text::lineTooLongToSaveTail, " 行目が 126 バイトを超えています"},
        {text::controlCharacterToSaveTail,
         " 行目に読み込めない制御文字 (CR、LF か 0x1A) があります"},
        {text::fileTooLarge, "ファイルが大きすぎます"},
        {text::lineNumberTail, " 行目)"},
        {text::bytesLimitTail, " バイトまで)"},
        {text::problemHeading, "<問題>"},
        {text::solutionHeadingHead, "<解: "},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run names all differing texts. A
    // readable text without a code page 932 form makes sjis() throw, which fails the test too.
    for (const auto& [bytes, readable] : cases) {
        EXPECT_EQ(std::string(bytes), sjis(readable)) << readable;
    }
}

} // namespace
} // namespace veltrum
