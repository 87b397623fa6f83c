// The lines of a memo as one vector.
#pragma once

#include "commands/windowoperations.h"

#include <string>
#include <vector>

namespace veltrum {

inline std::vector<std::string> readMemoLines(const WindowOperations& window, Memo memo) {
    std::vector<std::string> lines;
    const int count = window.memoLineCount(memo);
    lines.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        lines.push_back(window.memoLine(memo, i));
    }
    return lines;
}

} // namespace veltrum
