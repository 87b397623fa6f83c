// The fixed texts of the maker, as code page 932 bytes. They are written readably, once, in
// maker/messages.txt; the build makes their bytes from there.
#pragma once

#include "maker/messagetexts.h"

#include <array>
#include <string_view>

namespace veltrum::maker::text {

// ０ .. ９ by their digit.
inline constexpr std::array<std::string_view, 10> wideDigits = {
    digit0, digit1, digit2, digit3, digit4, digit5, digit6, digit7, digit8, digit9};

} // namespace veltrum::maker::text
