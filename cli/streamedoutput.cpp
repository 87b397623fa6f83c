/*
 * Gathers text in a buffer and writes it out once a call finds 65536 bytes held or more than 200
 * ms gone since the last flush, with finish sending the rest.
 */
#include "streamedoutput.h"

#include <unistd.h>

namespace veltrum::cli {
namespace {

constexpr std::size_t blockBytes = 65536;
constexpr auto longestHold = std::chrono::milliseconds(200);

} // namespace

StreamedOutput::StreamedOutput(bool toUtf8) : m_toUtf8(toUtf8), m_converter(m_file) {
    m_file.adopt(STDOUT_FILENO);
}

bool StreamedOutput::write(std::string_view text) {
    return append(text) && flushIfHeld();
}

bool StreamedOutput::append(std::string_view text) {
    m_buffer.append(text);
    return flushIfFull();
}

bool StreamedOutput::flushIfFull() {
    if (m_buffer.size() >= blockBytes) {
        m_lastFlush = std::chrono::steady_clock::now();
        return flush();
    }
    return true;
}

bool StreamedOutput::flushIfHeld() {
    const auto now = std::chrono::steady_clock::now();
    if (m_buffer.empty() || now - m_lastFlush <= longestHold) {
        return true;
    }
    m_lastFlush = now;
    return flush();
}

bool StreamedOutput::finish() {
    // Flushing first may leave a lead byte in the converter, which its finish then passes on;
    // commit runs even after a failure.
    const bool flushed = flush() && (!m_toUtf8 || m_converter.finish());
    return m_file.commit() && flushed;
}

bool StreamedOutput::flush() {
    const bool ok = m_toUtf8 ? m_converter.write(m_buffer) : m_file.write(m_buffer);
    // Emptied even after a failed write, so the same text is not handed over twice.
    m_buffer.clear();
    return ok;
}

} // namespace veltrum::cli
