// veltrum-cli generate: finds puzzles with exactly one solution from a word list.
#pragma once

#include "solver/puzzlegenerator.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltrum::cli {

struct GenerateOptions {
    std::string wordFile;                   // --words FILE
    std::optional<std::string> builtInList; // --list english|kana|kanji
    GeneratorOptions generator;             // --addends, --length, --symbols, --seed, --max,
                                            // --shard
    bool symbolsGiven = false;              // --symbols was given
    std::string problemFolder;              // --problem-files DIR, or empty
    bool utf8 = false;                      // --encoding utf-8
    bool help = false;
};

// Parses the arguments after "generate". Nothing, with `error` set, for a usage error.
std::optional<GenerateOptions> parseGenerateArguments(std::span<const std::string_view> arguments,
                                                      std::string& error);

std::string_view generateUsageText();

// Runs "veltrum-cli generate" on the arguments after "generate": one puzzle a line on
// standard output ("A B C", a tab, the difficulty), and with --problem-files one problem file
// per puzzle. 0 when the run ended as asked (all found, or the number asked for), 2 for a
// usage error, a missing word list, or a file that could not be written.
int runGenerate(std::span<const std::string_view> arguments);

} // namespace veltrum::cli
