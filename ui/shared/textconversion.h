// The window's one conversion point between Qt's Unicode and the core's code page 932 text.
//
// Everything the core reads from or writes into a widget passes through here, and from here
// through codec/cp932utf8.h, which the command-line tool shares.
#pragma once

#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrum {

// A character that code page 932 cannot hold. what() is UTF-8, for the error box, and names
// the character so the user can find it.
class UnmappableCharacterError : public std::runtime_error {
public:
    explicit UnmappableCharacterError(const std::string& characterUtf8);
};

// Code page 932 to Qt. Bytes that are not code page 932 show as U+FFFD, which toCp932 refuses.
QString fromCp932(std::string_view cp932);

// Qt to code page 932. Never substitutes: throws UnmappableCharacterError instead.
std::string toCp932(const QString& text);

} // namespace veltrum
