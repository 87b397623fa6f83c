/*
 * Names, opens and creates what --problem-files needs, and puts each failure into words. The
 * folder is opened once before the first file is written. The functions that return false have
 * already said why, so their callers only have to stop.
 */
#include "problemfolder.h"

#include "codec/cp932utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace veltrum::cli {

std::string numberedFileName(int shardIndex, int shardCount, std::int64_t number) {
    char name[64];
    // Six digits are a minimum width, not a limit: 12 becomes 000012, and 1234567 keeps all seven.
    if (shardCount > 1) {
        std::snprintf(name, sizeof name, "%d-%06lld.txt", shardIndex,
                      static_cast<long long>(number));
    } else {
        std::snprintf(name, sizeof name, "%06lld.txt", static_cast<long long>(number));
    }
    return name;
}

bool writeNewProblemFile(NewFileFolder& folder, const std::string& folderPath,
                         const std::string& name, const std::string& text, Encoding encoding,
                         const ErrorOutput& errors) {
    if (folder.create(name, encoding == Encoding::Utf8 ? decodeCp932(text) : text)) {
        return true;
    }
    const std::string path = folderPath + "/" + name;
    // A taken name gets its own message because the remedy is another folder; other failures give
    // the system's reason.
    if (folder.error() == EEXIST) {
        errors.say({}, path + ": the name is taken already; a problem file never replaces "
                              "anything (choose an empty folder)");
    } else {
        errors.say({}, path + ": cannot write the problem file (" + std::strerror(folder.error()) +
                           ")");
    }
    return false;
}

bool openProblemFolder(NewFileFolder& folder, const std::string& path, const ErrorOutput& errors) {
    if (folder.open(path)) {
        return true;
    }
    errors.say({}, path + ": cannot open the folder for problem files (" +
                       std::strerror(folder.error()) + ")");
    return false;
}

} // namespace veltrum::cli
