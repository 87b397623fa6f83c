// Writing an output file so that a failure is never taken for success and nothing that was
// there is lost.
#pragma once

#include "bytesink.h"
#include "interruptcleanup.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace veltrum {

enum class WriteMode {
    Append,   // after the file's last byte; the file is created if missing
    Overwrite // the file's contents are replaced; the file is created if missing
};

// One output file, from open to commit.
//
// Overwrite. A plain file that the user owns, with one name, is replaced whole: the text goes
// to a temporary file in the same folder, which gets the file's permissions and group and is
// renamed over it on commit, so that the file is either the old text or the new one. A
// symbolic link is followed by the kernel (with its protections for shared folders) and stays
// a link; the file it names is replaced. Where a rename would change what the file is (a file
// with several names, a file of another owner, a folder that takes no new files, a name that
// leaves no room for a temporary's), the file keeps its identity as with the shell's ">": its
// owner, permissions, other names and any link to it. The text is then collected in a
// nameless file first and copied over the old text on commit, so that a failure or a signal
// while the report is written leaves the old text. Before the copy the disk space it needs is
// reserved (fallocate), so that a full disk refuses it with the old text whole; only another
// failure during that last copy leaves the file changed, which leftChanged() then tells. Where
// no nameless file can be made at all, the file is refused before anything touches it. A new
// file is created under its name and removed again if the write fails.
//
// Append. The text goes after the file's last byte; when it fails, a regular file is cut back
// to the length it had, unless another writer appended to it meanwhile: its bytes are never cut
// with this writer's, and leftChanged() tells that the file keeps the unfinished append.
//
// Whatever this writer undoes is its own: a file it made is removed only while its name still
// names that file, not another writer's file put there since.
//
// Devices, pipes and terminals are written in place and never replaced. A path that names one
// of the process's open descriptors (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) is
// written through that descriptor, as the shell opened it ("-o /dev/stdout >> log" appends).
//
// An interrupted write (any signal that ends the process, once installInterruptCleanup ran) is
// undone as a failed one: the temporary or new file is removed, an append cut back.
//
// Writes are not buffered: hand over large blocks.
class SafeWriter : public ByteSink {
public:
    SafeWriter() = default;
    // A writer that was not committed discards its work: the temporary or new file is removed,
    // an append is cut back. A device, a pipe or a file written in place keeps what reached it.
    ~SafeWriter() override;
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    // False when the file cannot be opened or created (also for a read-only file, a missing
    // folder, a folder as target, a loop of symbolic links, an empty name); error() tells why.
    bool open(const std::string& path, WriteMode mode);

    // Writes in place to a descriptor the caller owns, such as standard output. It is never
    // closed or replaced here.
    void adopt(int descriptor);

    // False once any write has failed; later calls write nothing.
    bool write(std::string_view bytes) override;

    // Finishes the file: flushes it to the disk, closes it and, for a replacement, renames the
    // temporary over the target. True only when every byte was written and all of this
    // succeeded; otherwise the file is as described for a failure in the class comment.
    bool commit();

    // Gives up the write now, as the destructor would: the file is put back as it was where
    // that can be done without touching another writer's work.
    void cancel() { discard(); }

    // The errno of the first failure, or 0.
    int error() const { return m_error; }

    // After a failure: whether the file was left otherwise than it was before the write (an
    // append that another writer's bytes followed, so that it could not be cut back alone; a
    // copy over the old text that failed half-way). The message must then say so.
    bool leftChanged() const { return m_leftChanged; }
    // After a failed commit of a new file: whether another writer had put its own file under
    // the name meanwhile, so that this text was not kept (that file is left as it is).
    bool replacedMeanwhile() const { return m_replacedMeanwhile; }

private:
    enum class Kind {
        None,
        InPlace, // a device, a pipe, a descriptor, or a file with no room for a copy
        Staged,  // a copy in a nameless file, copied over the target's text on commit
        Adopted, // the caller's descriptor
        Replace, // a temporary renamed over the target on commit
        Created, // a new file, removed on failure
        Append   // after the end; a regular file is cut back on failure
    };

    bool fail(int error);
    void discard();
    bool openDescriptorPath(int descriptor, WriteMode mode);
    bool openForOverwrite(const std::string& path);
    bool openForAppend(const std::string& path);
    void startAppend(const std::string& path);
    void startCreated(const std::string& name);
    bool startReplacement(const std::string& target, const struct stat& status);
    bool startStaging(const std::string& target);
    bool reserveTargetSpace(off_t length);
    bool copyStagedText();
    void noteAppended(ssize_t written);
    void rememberFile(int descriptor);
    bool stillNames(const std::string& name) const;

    Kind m_kind = Kind::None;
    int m_fd = -1;       // where write() goes
    int m_targetFd = -1; // the file a Staged overwrite copies its text over
    int m_error = 0;
    bool m_leftChanged = false;       // see leftChanged()
    bool m_replacedMeanwhile = false; // see replacedMeanwhile()
    std::string m_target;             // the name a Replace renames to, or a Created file's name
    std::string m_temporary;          // the temporary file of a Replace
    long long m_appendStart = -1;     // length of a regular file before an append, to cut back to
    long long m_appendEnd = -1; // where this append's bytes end; -1 once another's came between
    dev_t m_device = 0;         // the file made (Created, Replace) or appended to, by which
    ino_t m_inode = 0;          // its name is checked before it is removed or cut by name
    InterruptCleanup m_cleanup; // what a signal undoes while the write is under way
};

} // namespace veltrum
