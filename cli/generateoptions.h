// The command line of the generate mode: veltrum-cli generate (--words FILE | --list NAME) ...
#pragma once

#include "arguments.h"

#include "generator/puzzlegenerator.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltrum::cli {

struct GenerateOptions {
    std::string wordFile;                     // --words FILE
    std::optional<std::string> builtInList;   // --list english|kana|kanji
    GeneratorOptions generator;               // --addends, --length, --symbols, --seed, --max,
                                              // --shard
    bool symbolsGiven = false;                // --symbols was given
    std::optional<std::string> problemFolder; // --problem-files DIR
    Encoding encoding = Encoding::Cp932;      // --encoding: of the output and the problem files
    // --grade: the grades to keep, by deduction::Grade; nothing keeps every puzzle and prints
    // no grade.
    std::optional<std::array<bool, 4>> grades;
    bool help = false;
};

// Parses the arguments after "generate". Nothing, with `error` set, for a usage error.
std::optional<GenerateOptions> parseGenerateArguments(std::span<const std::string_view> arguments,
                                                      std::string& error);

std::string_view generateUsageText();

} // namespace veltrum::cli
