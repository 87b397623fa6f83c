#include "outputfile.h"

#include "solver/messages.h"

namespace veltrum {
namespace {

std::optional<OutputFailure> writeAndCommit(SafeWriter& file, const OutputWriter& write) {
    if (!write(file) || !file.commit()) {
        return OutputFailure{text::cannotWriteOutput, file.error()};
    }
    return std::nullopt;
}

} // namespace

std::optional<OutputFailure> writeOutputFile(const std::string& path, WriteMode mode,
                                             const OutputWriter& write) {
    SafeWriter file;
    if (!file.open(path, mode)) {
        return OutputFailure{text::cannotOpenOutput, file.error()};
    }
    return writeAndCommit(file, write);
}

std::optional<OutputFailure> writeOutputDescriptor(int descriptor, const OutputWriter& write) {
    SafeWriter file;
    file.adopt(descriptor);
    return writeAndCommit(file, write);
}

} // namespace veltrum
