// Line after line to standard output, gathered into blocks but never held back for long, so
// that a reader at the other end of a pipe sees each line soon after it was made.
#pragma once

#include "utf8sink.h"

#include "files/safewrite.h"

#include <chrono>
#include <string>
#include <string_view>

namespace veltrum::cli {

class StreamedOutput {
public:
    // toUtf8: the text handed over is code page 932 and goes out as UTF-8; otherwise the
    // bytes go out as they are.
    explicit StreamedOutput(bool toUtf8);

    // False once standard output failed; later calls write nothing.
    bool write(std::string_view text);
    // The same without looking at the clock, for a caller that makes many lines a
    // millisecond and calls flushIfHeld from a timer of its own.
    bool append(std::string_view text);
    // The same for text that fill(std::string&) appends to the held text itself, which saves
    // a copy of lines made in bulk.
    template <typename Fill> bool appendWith(Fill&& fill) {
        fill(m_buffer);
        return flushIfFull();
    }
    // Writes what has waited for longer than a moment. False when standard output failed.
    bool flushIfHeld();
    // Writes what is held back. False when anything failed.
    bool finish();
    // errno of the failed write, or 0.
    int error() const { return m_file.error(); }

private:
    bool flushIfFull();
    bool flush();

    bool m_toUtf8;
    SafeWriter m_file;
    Utf8Sink m_converter;
    std::string m_buffer;
    std::chrono::steady_clock::time_point m_lastFlush = std::chrono::steady_clock::now();
};

} // namespace veltrum::cli
