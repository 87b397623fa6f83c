#include "utf8sink.h"

#include "codec/cp932utf8.h"
#include "solver/cp932chars.h"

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
    // Find the last whole character; a lead byte in the block's last byte is held back.
    std::size_t whole = 0;
    while (whole < cp932.size()) {
        const std::size_t length = isLeadByte(static_cast<unsigned char>(cp932[whole])) ? 2 : 1;
        if (whole + length > cp932.size()) {
            break;
        }
        whole += length;
    }
    m_pending.assign(cp932.substr(whole));
    return whole == 0 || m_out.write(m_decoder.decode(cp932.substr(0, whole)));
}

bool Utf8Sink::finish() {
    if (m_pending.empty()) {
        return true;
    }
    return m_out.write(m_decoder.decode(std::exchange(m_pending, {})));
}

} // namespace veltrum::cli
