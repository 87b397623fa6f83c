// The message for a problem file that could not be loaded whole.
#pragma once

#include "problemfile.h"
#include "solver/messages.h"

#include <string_view>

namespace veltrum {

// The message box text (code page 932) for a load that failed; empty for ProblemFileError::None.
inline std::string_view problemFileErrorMessage(ProblemFileError error) {
    switch (error) {
    case ProblemFileError::ReadError:
        return text::cannotReadInput;
    case ProblemFileError::LineTooLong:
        return text::inputLineTooLong;
    case ProblemFileError::None:
        break;
    }
    return {};
}

} // namespace veltrum
