// The text the error box shows for an exception that escaped a command.
#pragma once

#include <QString>

#include <exception>

namespace veltrum {

// ConversionError carries code page 932 and is decoded, a byte that is no character shown by its
// hex value ('\x80'); other standard exceptions carry UTF-8
// (or ASCII); anything else has an empty message.
QString exceptionMessage(std::exception_ptr exception);

} // namespace veltrum
