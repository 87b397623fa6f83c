// Converts many short texts between two encodings with one iconv descriptor, refusing any
// text with a character the target lacks: for word lists, where a word that cannot be held
// exactly is left out, never altered.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltrum {

class ExactConverter {
public:
    // Encoding names as iconv knows them ("EUC-JP", "UTF-8", "CP932"). Throws
    // std::runtime_error when iconv cannot convert between them.
    ExactConverter(const char* to, const char* from);
    ~ExactConverter();
    ExactConverter(const ExactConverter&) = delete;
    ExactConverter& operator=(const ExactConverter&) = delete;

    // The whole text converted, or nothing when any part of it cannot be.
    std::optional<std::string> convert(std::string_view text);

private:
    void* m_cd;
};

} // namespace veltrum
