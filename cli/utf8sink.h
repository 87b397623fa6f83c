// Converts a streamed code page 932 text to UTF-8 on its way to another sink.
#pragma once

#include "codec/cp932utf8.h"
#include "files/bytesink.h"

#include <string>

namespace veltrum::cli {

class Utf8Sink : public ByteSink {
public:
    // Opens the converter (std::bad_alloc when memory is short).
    explicit Utf8Sink(ByteSink& out) : m_out(out) {}

    // Converts and passes on; a lead byte at the end of the block waits for its trail byte.
    bool write(std::string_view cp932) override;
    // Passes on a lead byte that never got its trail byte (as U+FFFD).
    bool finish();

private:
    ByteSink& m_out;
    Cp932Decoder m_decoder;
    std::string m_pending; // a lead byte held back from the previous block, or nothing
};

} // namespace veltrum::cli
