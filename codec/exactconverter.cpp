#include "exactconverter.h"

#include "converter.h"

namespace veltrum {

ExactConverter::ExactConverter(const char* to, const char* from)
    : m_converter(std::make_unique<codec::Converter>(to, from)) {}

ExactConverter::~ExactConverter() = default;

std::optional<std::string> ExactConverter::convert(std::string_view text) {
    m_converter->reset(); // a fresh start for every text
    const std::size_t approximationsBefore = m_converter->approximations();
    std::string out;
    if (!m_converter->convert(text, out) || m_converter->approximations() != approximationsBefore) {
        return std::nullopt; // unconvertible, incomplete, or something was substituted
    }
    return out;
}

} // namespace veltrum
