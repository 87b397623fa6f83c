// The one way a command writes an output file: open, write, commit, and on failure one message.
#pragma once

#include "bytesink.h"
#include "safewrite.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veltrum {

// Why an output was not written: the message to show (code page 932) and the system's reason
// (an errno, or 0).
struct OutputFailure {
    std::string_view message; // text::cannotOpenOutput, cannotWriteOutput or
                              // outputReplacedMeanwhile
    int error = 0;
    bool fileChanged = false; // the file could not be put back as it was (SafeWriter::leftChanged)
};

// Writes the whole text to the sink; false when the sink refused a block.
using OutputWriter = std::function<bool(ByteSink&)>;

// Opens the file as `mode` says, hands it to `write` and commits it. Nothing on success; on a
// failure the file is left as SafeWriter describes it, and the one message to show is given.
std::optional<OutputFailure> writeOutputFile(const std::string& path, WriteMode mode,
                                             const OutputWriter& write);

// The same to a descriptor the caller owns, such as standard output, written in place.
std::optional<OutputFailure> writeOutputDescriptor(int descriptor, const OutputWriter& write);

} // namespace veltrum
