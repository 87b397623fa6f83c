#!/usr/bin/env bash
# Writes the example problem files: UTF-8 text here, code page 932 with CR LF on disk.
set -euo pipefail
cd "$(dirname "$0")"

write() { # write FILE, text on standard input
    iconv -f UTF-8 -t CP932 | sed 's/$/\r/' > "$1"
}

write send-more-money.txt <<'TEXT'
<!--comment
覆面算の古典: SEND + MORE = MONEY
解はただ一つ。
comment-->
# 一行に一語ずつ。最後の語が和です。
SEND
MORE
MONEY
TEXT

write full-width.txt <<'TEXT'
# 全角の英字: ＣＲＯＳＳ ＋ ＲＯＡＤＳ ＝ ＤＡＮＧＥＲ
# 全角文字は２バイトなので、報告の問題欄は英字の倍の幅になります。
ＣＲＯＳＳ
ＲＯＡＤＳ
ＤＡＮＧＥＲ
TEXT

write kana.txt <<'TEXT'
# かなの覆面算: いぬ ＋ ねこ ＝ ねずみ
# 同じ文字は同じ数字、違う文字は違う数字。26 通りの解があります。
いぬ
ねこ
ねずみ
TEXT

write kanji.txt <<'TEXT'
# 漢字の覆面算: 富士山 ＋ 富士山 ＝ 日本一
富士山
富士山
日本一
TEXT

write seasons.txt <<'TEXT'
<!--comment
四季の和: はる ＋ なつ ＋ あき ＋ ふゆ ＝ きせつ
解がたくさんある例（1920 通り）。
comment-->
はる なつ
あき ふゆ
きせつ
TEXT

# Equation puzzles (veltrum-cli --equations FILE).
write equation-long-multiplication.txt <<'TEXT'
# 虫食い算: 掛け算の筆算。□はそれぞれ一つの数字です。
    □２□
  × □□
  ─────
    □１５
   ４□２
  ─────
   ５５□５
TEXT

write equation-long-division.txt <<'TEXT'
# 割り算の覆面算を、筆算の各段の式で書いたもの（1316 ÷ 47 = 28）。
ＳＴＳＥ ÷ ＦＯ ＝ ＵＲ
ＦＯ × Ｕ ＝ ＮＦ
ＳＴＳ − ＮＦ ＝ ＴＯ
ＦＯ × Ｒ ＝ ＴＯＥ
TEXT

write equation-division-layout.txt <<'TEXT'
# 虫食い算: 割り算の筆算「孤独の７」。商の７と最後の余り０のほかは、□がそれぞれ一つの数字です。
# 商の最後の数字は被除数の最後の数字の上に、各段の積はその商の数字の下に書きます。
# 全角の文字は半角二つ分の幅に数えます。商に０の桁があると、その桁の積の行はありません。
　　　　　　　□７□□□
　　　　────────
□□□）□□□□□□□□
　　　　□□□□
　　　　────
　　　　　　□□□
　　　　　　□□□
　　　　　　───
　　　　　　□□□□
　　　　　　　□□□
　　　　　　　───
　　　　　　　　□□□□
　　　　　　　　□□□□
　　　　　　　　────
　　　　　　　　　　　０

TEXT

write equation-seven-sevens.txt <<'TEXT'
# 虫食い算: 割り算の筆算「７つの７」。与えられた数字は七つの７と最後の余り０だけです。
　　　　　　　　　　　　□□７□□
　　　　　　　──────────
□□□□７□）□□７□□□□□□□
　　　　　　　□□□□□□
　　　　　　　──────
　　　　　　　□□□□７７□
　　　　　　　□□□□７□□
　　　　　　　───────
　　　　　　　　　□□□□□□
　　　　　　　　　□□□□□□
　　　　　　　　　──────
　　　　　　　　　□□□□□□□
　　　　　　　　　□□□□□□□
　　　　　　　　　───────
　　　　　　　　　　　□□□□□□
　　　　　　　　　　　□□□□７□
　　　　　　　　　　　──────
　　　　　　　　　　　　　　　　０
TEXT

write equation-division-letters.txt <<'TEXT'
# 覆面算: 割り算の筆算を全部文字で書いたもの。同じ文字は同じ数字、違う文字は違う数字。
# 最後の行は余りです（割り切れないとき）。
　　　　　　　ＦＢＢＡＨ
　　　　────────
ＪＧＢ）ＥＧＣＢＡＡＦＧ
　　　　ＥＪＨＥ
　　　　────
　　　　　ＩＦＣＡ
　　　　　ＩＧＦＣ
　　　　　────
　　　　　　ＤＨＦＡ
　　　　　　ＩＧＦＣ
　　　　　　────
　　　　　　　ＢＣＦＦ
　　　　　　　ＢＣＥＩ
　　　　　　　────
　　　　　　　　　ＥＡＧ
TEXT

write equation-column-addition.txt <<'TEXT'
# 覆面算: 足し算の筆算。最後の足す数の行を＋で始め、横線の下に和を書きます。
　ＳＥＮＤ
＋ＭＯＲＥ
──────
ＭＯＮＥＹ
TEXT

write equation-column-subtraction.txt <<'TEXT'
# 覆面算: 引き算の筆算。引く数の行を－で始めます（＋と－の行を混ぜても一つの式です）。
　ＳＩＸＴＹ
－　　ＴＥＮ
－　　ＴＥＮ
──────
　ＦＯＲＴＹ
TEXT
