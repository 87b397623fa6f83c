// The message for a problem file that could not be loaded whole.
#pragma once

#include "problemfile.h"
#include "text/messages.h"

#include <string>

namespace veltrum {

// The message box text (code page 932) for a load that failed; empty for ProblemFileError::None.
inline std::string problemFileErrorMessage(const ProblemFileContent& content) {
    switch (content.error) {
    case ProblemFileError::ReadError:
        return std::string(text::cannotReadInput);
    case ProblemFileError::LineTooLong:
        return text::withLineNumber(text::inputLineTooLong, content.errorLine);
    case ProblemFileError::TooLarge:
        return std::string(text::inputTooLarge) + " (" + std::to_string(maxProblemFileBytes) +
               std::string(text::bytesLimitTail);
    case ProblemFileError::None:
        break;
    }
    return {};
}

} // namespace veltrum
