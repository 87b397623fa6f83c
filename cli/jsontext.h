// JSON strings for the modes that print JSON.
#pragma once

#include <string>
#include <string_view>

namespace veltrum::cli {

// The UTF-8 text as a JSON string, quotes included.
std::string jsonString(std::string_view utf8);

} // namespace veltrum::cli
