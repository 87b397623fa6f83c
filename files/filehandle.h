// A C stream that closes itself, so a throw while reading leaks nothing.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace veltrum {

struct FileCloser {
    void operator()(std::FILE* file) const {
        // A stream only read from has nothing to lose when closing fails.
        (void)std::fclose(file);
    }
};

using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading in binary; null when it cannot be opened (errno tells why).
inline FileHandle openForReading(const std::string& path) {
    return FileHandle(std::fopen(path.c_str(), "rb"));
}

} // namespace veltrum
