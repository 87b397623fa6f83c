// Lines kept in one buffer with where each ends: a file of a million empty lines costs four
// bytes a line, not a std::string each.
#pragma once

#include "text/linesview.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum {

class PackedLines {
public:
    PackedLines() = default;
    PackedLines(std::initializer_list<std::string_view> lines) {
        for (const std::string_view line : lines) {
            push_back(line);
        }
    }
    explicit PackedLines(LinesView lines) {
        for (const std::string_view line : lines) {
            push_back(line);
        }
    }

    // Lines end at most 4 GiB into the buffer: far past what any caller keeps.
    void push_back(std::string_view line) {
        m_bytes.append(line);
        m_ends.push_back(static_cast<std::uint32_t>(m_bytes.size()));
    }

    LinesView view() const { return LinesView(m_bytes, m_ends); }
    operator LinesView() const { return view(); }

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    std::string_view operator[](std::size_t i) const { return view()[i]; }
    LinesView::Iterator begin() const { return view().begin(); }
    LinesView::Iterator end() const { return view().end(); }

    std::vector<std::string> strings() const { return view().strings(); }

    bool operator==(const PackedLines&) const = default;

private:
    std::string m_bytes;
    std::vector<std::uint32_t> m_ends;
};

} // namespace veltrum
