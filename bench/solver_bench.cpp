// Read + search + record, in the process, for the puzzles that stress the solver most.
#include "solver/engine.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

int solve(const Lines& lines) {
    const veltrum::SolveResult solved = veltrum::solvePuzzle(lines);
    return solved.accepted() ? static_cast<int>(solved.solutions.size()) : -1;
}

void solvePuzzle(benchmark::State& state, const Lines& lines) {
    int count = 0;
    for (auto _ : state) {
        count = solve(lines);
        benchmark::DoNotOptimize(count);
    }
    state.counters["solutions"] = count;
}

const std::string digits31 = "0ABCDEFGHIJABCDEFGHIJABCDEFGHIJ";

Lines fullGrid(char sumLead) {
    Lines lines{digits31};
    lines.insert(lines.end(), 12, "0");
    lines.push_back(sumLead + digits31.substr(1));
    return lines;
}

BENCHMARK_CAPTURE(solvePuzzle, SendMoreMoney, Lines{"SEND MORE MONEY"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(solvePuzzle, ThirteenAddends,
                  Lines{"INTO ONTO CANON", "INTACT AMMONIA", "OMISSION DIACRITIC", "STATISTICS",
                        "ASSOCIATION", "ANTIMACASSAR", "CONTORTIONIST", "NONDISCRIMINATION",
                        "CONTRADISTINCTION", "MISADMINISTRATION"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solvePuzzle, AllPermutations, Lines{"ABCDEFGHIJ 0 ABCDEFGHIJ"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solvePuzzle, FullGridMostSolutions, fullGrid('0'))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(solvePuzzle, FullGridNoSolution, fullGrid('1'))->Unit(benchmark::kMillisecond);

// The real-world collection, one puzzle after another, one word a line.
void realWorldCollection(benchmark::State& state) {
    std::ifstream file(VELTRUM_DATA_DIR "/cryptator-additions.txt");
    std::vector<Lines> puzzles;
    for (std::string line; std::getline(file, line);) {
        Lines words;
        std::istringstream split(line);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        puzzles.push_back(words);
    }
    if (puzzles.empty()) {
        state.SkipWithError("collection not found");
        return;
    }
    long unique = 0;
    for (auto _ : state) {
        unique = 0;
        for (const Lines& puzzle : puzzles) {
            unique += solve(puzzle) == 1;
        }
    }
    state.counters["puzzles"] = static_cast<double>(puzzles.size());
    state.counters["unique"] = static_cast<double>(unique);
}
BENCHMARK(realWorldCollection)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
