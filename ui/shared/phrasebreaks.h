// Japanese text wrapped between phrases, never inside a word.
//
// Qt breaks Japanese lines between almost any two characters, so a message may be cut as
// "見つかりまし／た。". The text is given word joiners (U+2060) between the characters of one
// phrase, which leaves lines to break after punctuation, before an opening bracket, after a
// particle that ends a phrase (は, が, を, に, …) and at blanks.
#pragma once

#include <QString>

namespace veltrum {

inline constexpr QChar wordJoiner(0x2060);

// The text with word joiners inside its phrases; shown as before.
QString keepPhrasesWhole(const QString& text);

} // namespace veltrum
