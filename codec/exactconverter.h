// Converts many short texts between two encodings with one converter, refusing any
// text with a character the target lacks: for word lists, where a word that cannot be held
// exactly is left out, never altered.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace veltrum {

namespace codec {
class Converter;
}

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
    std::unique_ptr<codec::Converter> m_converter;
};

} // namespace veltrum
