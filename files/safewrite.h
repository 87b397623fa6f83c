// Writing an output file so that a failure is never taken for success and an overwrite never
// leaves a half-written file where a good one stood.
#pragma once

#include "bytesink.h"

#include <string>
#include <string_view>

namespace veltrum {

enum class WriteMode {
    Append,   // after the file's last byte; the file is created if missing
    Overwrite // the file's contents are replaced; the file is created if missing
};

// One output file, from open to commit.
//
// Overwriting a regular file, or creating a new one, writes a temporary file in the target's
// folder and renames it over the target on commit, after giving it the target's permissions
// (and owner, where allowed). A symbolic link is followed: the link stays and the file it
// names is replaced. Anything else that opens for writing (a device such as /dev/full or
// /dev/null, a pipe, a terminal) is written in place and never replaced. An append goes to the
// end of the file; when it fails, a regular file is cut back to the length it had.
//
// Writes are not buffered: hand over large blocks.
class SafeWriter : public ByteSink {
public:
    SafeWriter() = default;
    // A writer that was not committed discards its work: the temporary file is removed, an
    // append is cut back. A device or pipe keeps what reached it.
    ~SafeWriter() override;
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    // False when the file, or its temporary beside it, cannot be opened or created (also for a
    // read-only target, a missing folder or a folder as target); error() tells why.
    bool open(const std::string& path, WriteMode mode);

    // Writes in place to a descriptor the caller owns, such as standard output. It is never
    // closed or replaced here.
    void adopt(int descriptor);

    // False once any write has failed; later calls write nothing.
    bool write(std::string_view bytes) override;

    // Finishes the file: flushes it to the disk, closes it and, for an overwrite, renames the
    // temporary over the target. True only when every byte was written and all of this
    // succeeded; otherwise the target is as it was before open (see the class comment).
    bool commit();

    // The errno of the first failure, or 0.
    int error() const { return m_error; }

private:
    enum class Kind { None, InPlace, Adopted, Replace, Append };

    bool fail(int error);
    void discard();

    Kind m_kind = Kind::None;
    int m_fd = -1;
    int m_error = 0;
    std::string m_target;         // the file a Replace renames over (links resolved), or the
                                  // regular file an Append cuts back on failure
    std::string m_temporary;      // the temporary file of a Replace
    long long m_appendStart = -1; // length of a regular file before an append, to cut back to
};

} // namespace veltrum
