#include "utf8sink.h"

#include "codec/cp932utf8.h"
#include "text/cp932chars.h"

#include <utility>

namespace veltrum::cli {

bool Utf8Sink::write(std::string_view cp932) {
    if (cp932.empty()) {
        return true;
    }
    if (!m_pending.empty()) {
        m_pending.push_back(cp932.front());
        cp932.remove_prefix(1);
        const std::string pair = std::exchange(m_pending, {});
        if (!m_out.write(m_decoder.decode(pair))) {
            return false;
        }
    }
    // A lead byte in the block's last byte is held back. Whether the last byte is one is told
    // from the end, without walking the whole block: a byte that cannot lead ends a character,
    // so the run of possible lead bytes after it pairs up from its start, and an odd run ends
    // in a lead byte.
    std::size_t run = 0;
    while (run < cp932.size() &&
           isLeadByte(static_cast<unsigned char>(cp932[cp932.size() - 1 - run]))) {
        ++run;
    }
    const bool leadAtTheEnd = run % 2 == 1;
    const std::size_t whole = cp932.size() - (leadAtTheEnd ? 1 : 0);
    m_pending.clear();
    if (leadAtTheEnd) {
        m_pending.push_back(cp932.back());
    }
    return whole == 0 || m_out.write(m_decoder.decode(cp932.substr(0, whole)));
}

bool Utf8Sink::finish() {
    if (m_pending.empty()) {
        return true;
    }
    return m_out.write(m_decoder.decode(std::exchange(m_pending, {})));
}

} // namespace veltrum::cli
