/*
 * Takes one output through a SafeWriter, from opening to commit or undo. The two entry points
 * differ in how the writer gets its file, by path or by adopting a descriptor; both then pass it
 * to writeAndCommit, which runs the caller's function and turns a failure into one OutputFailure.
 */
#include "outputfile.h"

#include "text/messages.h"

#include <cerrno>
#include <new>

namespace veltrum {
namespace {

std::optional<OutputFailure> writeAndCommit(SafeWriter& file, const OutputWriter& write) {
    try {
        // A refused block skips commit. cancel runs before leftChanged is asked, since the answer
        // depends on the undoing.
        if (!write(file) || !file.commit()) {
            file.cancel();
            if (file.replacedMeanwhile()) {
                return OutputFailure{text::outputReplacedMeanwhile};
            }
            return OutputFailure{text::cannotWriteOutput, file.error(), file.leftChanged()};
        }
    } catch (const std::bad_alloc&) {
        // A buffer or a converter of the writer could not be had; the file is undone as after
        // any other failure.
        file.cancel();
        return OutputFailure{text::cannotWriteOutput, ENOMEM, file.leftChanged()};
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
