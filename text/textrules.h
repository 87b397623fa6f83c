// The text rules of code page 932 that every layer shares, the front door. Plain C++, no
// locale and no conversion: text stays code page 932 bytes throughout the engines, and only
// the codec (codec/cp932utf8.h) turns it into Unicode.
//
//     countChars(word);        // characters: a lead byte and the byte after it are one
//     widenAscii(line);        // half-width ASCII in its full-width form
//     LinesView view(lines);   // a memo's lines, or a file's packed in one buffer
//     text::tooManyLetters     // a fixed message, as code page 932 bytes
//
// cp932chars.h holds the character rules, linesview.h the lines seen without copying, and
// messages.h the fixed messages the layers share.
#pragma once

#include "cp932chars.h"
#include "linesview.h"
#include "messages.h"
