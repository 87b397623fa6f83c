// One direction of conversion between two encodings, the piece the codec's public functions
// are built on. The native build converts with the system's iconv; the WebAssembly build,
// whose C library lacks code page 932, looks the characters up in tables made from that same
// iconv when it is built (cp932tablegen.cpp), so both give the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrum::codec {

class Converter {
public:
    // Encoding names as iconv knows them ("CP932", "UTF-8", "EUC-JP"). Throws std::bad_alloc,
    // or std::runtime_error when the pair cannot be converted.
    Converter(const char* to, const char* from);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can, appending to `out`; returns false at the first sequence it
    // cannot convert (or an incomplete one at the end), leaving `in` at that sequence.
    bool convert(std::string_view& in, std::string& out);
    // Back to the initial shift state: a fresh start for an unrelated text.
    void reset();
    // Characters converted so far that the target holds only approximately (iconv's count).
    std::size_t approximations() const { return m_approximations; }

private:
    void* m_state;
    std::size_t m_approximations = 0;
    // From UTF-8: the Unicode tag characters (U+E0000 .. U+E007F), which iconv drops without a
    // word, are refused as characters the target lacks. The WebAssembly build's tables hold no
    // tag characters, so there only iconv's converter reads it.
    [[maybe_unused]] bool m_refusesTags = false;
};

} // namespace veltrum::codec
