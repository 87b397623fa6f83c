// Files created new in one folder, as a run that writes many files (one per generated puzzle)
// needs: an existing name is never replaced, a symbolic link never followed.
#pragma once

#include <string>
#include <string_view>

namespace veltrum {

class NewFileFolder {
public:
    NewFileFolder() = default;
    ~NewFileFolder();
    NewFileFolder(const NewFileFolder&) = delete;
    NewFileFolder& operator=(const NewFileFolder&) = delete;

    // Opens the folder the user named (a link to a folder is followed: it is the user's
    // choice). False, with error(), when it is not a folder that can be opened.
    bool open(const std::string& path);

    // Creates the file `name` (a name in the folder, no '/') holding `bytes`. The name is
    // looked up in the opened folder itself, never through a link, and is refused with EEXIST
    // when anything bears it already (a file, a folder, a link, even a dangling one). The text
    // is written into a nameless file and given its name only once it is whole, so that a
    // failure or a signal leaves nothing under the name; where the file system has no nameless
    // files, the file is created under its name and removed again on a failure.
    bool create(const std::string& name, std::string_view bytes);

    // The open folder, for looking names up in it; -1 before a successful open.
    int descriptor() const { return m_folder; }

    // errno of the last failure, or 0.
    int error() const { return m_error; }

private:
    bool fail(int error);
    bool createNamed(const std::string& name, std::string_view bytes);

    int m_folder = -1;
    int m_error = 0;
};

} // namespace veltrum
