/*
 * Compares the codeset name of the environment's locale, in upper case, with four spellings of
 * Shift_JIS.
 */
#include "terminalcharset.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <langinfo.h>
#include <string>

namespace veltrum::cli {

bool terminalIsCp932() {
    // A program starts in the C locale, whose codeset would be reported without this call.
    std::setlocale(LC_CTYPE, "");
    std::string codeset = nl_langinfo(CODESET);
    std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return codeset == "SHIFT_JIS" || codeset == "SJIS" || codeset == "CP932" ||
           codeset == "WINDOWS-31J";
}

} // namespace veltrum::cli
