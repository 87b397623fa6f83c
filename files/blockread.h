// Reading an open file (or standard input) into a streaming parser a block at a time.
#pragma once

#include <array>
#include <cstdio>
#include <string_view>

namespace veltrum {

// Feeds the file to the parser to its end, or until the parser's feed() says the rest does not
// matter; a read error goes to the parser's readFailed().
template <typename Parser> void feedFile(std::FILE* file, Parser& parser) {
    std::array<char, 65536> buffer;
    for (;;) {
        const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file);
        if (!parser.feed(std::string_view(buffer.data(), count))) {
            return;
        }
        if (count < buffer.size()) {
            if (std::ferror(file)) {
                parser.readFailed();
            }
            return;
        }
    }
}

} // namespace veltrum
