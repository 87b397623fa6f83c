// Lines of text seen without copying them, whether each is a std::string of its own (a memo's
// lines) or all are packed in one buffer (a loaded file's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrum {

class LinesView {
public:
    LinesView() = default;
    LinesView(std::span<const std::string> lines) : m_strings(lines.data()), m_size(lines.size()) {}
    LinesView(const std::vector<std::string>& lines)
        : LinesView(std::span<const std::string>(lines)) {}
    // Lines packed one after another in `bytes`, line i ending at ends[i].
    LinesView(std::string_view bytes, std::span<const std::uint32_t> ends)
        : m_bytes(bytes.data()), m_ends(ends.data()), m_size(ends.size()) {}

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string_view operator[](std::size_t i) const {
        if (m_strings != nullptr) {
            return m_strings[i];
        }
        const std::uint32_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_bytes + begin, m_ends[i] - begin);
    }

    class Iterator;
    using iterator = Iterator;
    using const_iterator = Iterator;
    using value_type = std::string_view;

    Iterator begin() const;
    Iterator end() const;

    // The lines as strings of their own, for a caller that keeps or edits them.
    std::vector<std::string> strings() const;

private:
    const std::string* m_strings = nullptr; // the lines, when each is a string of its own
    const char* m_bytes = nullptr;          // else the packed lines
    const std::uint32_t* m_ends = nullptr;
    std::size_t m_size = 0;
};

class LinesView::Iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const LinesView& lines, std::size_t index) : m_lines(lines), m_index(index) {}
    std::string_view operator*() const { return m_lines[m_index]; }
    Iterator& operator++() {
        ++m_index;
        return *this;
    }
    Iterator operator++(int) {
        Iterator before = *this;
        ++m_index;
        return before;
    }
    bool operator==(const Iterator& other) const { return m_index == other.m_index; }

private:
    LinesView m_lines; // a copy: the view iterated over may be a temporary
    std::size_t m_index = 0;
};

inline LinesView::Iterator LinesView::begin() const {
    return Iterator(*this, 0);
}

inline LinesView::Iterator LinesView::end() const {
    return Iterator(*this, m_size);
}

inline std::vector<std::string> LinesView::strings() const {
    return {begin(), end()};
}

} // namespace veltrum
