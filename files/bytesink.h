// Where streamed output goes: a file being written, a converter in front of one, or a string.
#pragma once

#include <string>
#include <string_view>

namespace veltrum {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Takes the next bytes. False when they could not be taken; a sink that failed once keeps
    // failing, so a writer may stop at the first false.
    virtual bool write(std::string_view bytes) = 0;
};

// Collects everything in memory: for tests, fuzzers and small outputs.
class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

} // namespace veltrum
