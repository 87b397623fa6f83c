// The folder a mode writes one file a puzzle into (--problem-files DIR): numbered names, each
// file created new, never over anything that bears its name.
#pragma once

#include "arguments.h"
#include "erroroutput.h"

#include "files/newfilefolder.h"

#include <cstdint>
#include <string>

namespace veltrum::cli {

// "000012.txt", or "3-000012.txt" for shard 3 of several.
std::string numberedFileName(int shardIndex, int shardCount, std::int64_t number);

// Writes `text` (code page 932) as the new file `name` of the folder, in the encoding asked
// for. False, with the message said, when it could not.
bool writeNewProblemFile(NewFileFolder& folder, const std::string& folderPath,
                         const std::string& name, const std::string& text, Encoding encoding,
                         const ErrorOutput& errors);

// Opens the folder, or says why not and gives false.
bool openProblemFolder(NewFileFolder& folder, const std::string& path, const ErrorOutput& errors);

} // namespace veltrum::cli
