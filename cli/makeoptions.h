// The command line of the make mode: veltrum-cli make (--kind KIND | --computation TEXT) ...
#pragma once

#include "arguments.h"

#include "maker/maker.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltrum::cli {

struct MakeOptions {
    maker::MakerOptions maker;           // --kind and the sizes, the themes, --seed, --max, --shard
    std::string computationText;         // --computation, as typed (the terminal's charset)
    std::string patternFile;             // --pattern FILE, or empty
    std::string problemFolder;           // --problem-files DIR, or empty
    std::string pdfFile;                 // --pdf FILE, or empty
    std::string svgFolder;               // --svg DIR, or empty
    bool json = false;                   // --json
    Encoding encoding = Encoding::Cp932; // --encoding: of the output, the pattern, the files
    bool help = false;
};

// Parses the arguments after "make". Nothing, with `error` set, for a usage error.
std::optional<MakeOptions> parseMakeArguments(std::span<const std::string_view> arguments,
                                              std::string& error);

std::string_view makeUsageText();

} // namespace veltrum::cli
