// Read + search + record, and read + count up to two, in the process: the puzzles that stress
// the solver most and a real-world collection.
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

// The verdict a live check needs: none, unique or several. Compare with solvePuzzle of the
// same puzzle: it must never cost more than the solve it can replace.
void countToTwo(benchmark::State& state, const Lines& lines) {
    std::int64_t count = 0;
    for (auto _ : state) {
        count = veltrum::countSolutions(lines, 2).count;
        benchmark::DoNotOptimize(count);
    }
    state.counters["solutions"] = static_cast<double>(count);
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
BENCHMARK_CAPTURE(countToTwo, SendMoreMoney, Lines{"SEND MORE MONEY"})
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

// The real-world collection, one word a line, read once.
const std::vector<Lines>& collection() {
    static const std::vector<Lines> puzzles = [] {
        std::ifstream file(VELTRUM_DATA_DIR "/cryptator-additions.txt");
        std::vector<Lines> read;
        for (std::string line; std::getline(file, line);) {
            Lines words;
            std::istringstream split(line);
            for (std::string word; split >> word;) {
                words.push_back(word);
            }
            read.push_back(words);
        }
        return read;
    }();
    return puzzles;
}

// Every puzzle of the collection, one after another, through `verdict` (its count of
// solutions, or 1 for a unique one); counts the unique puzzles.
template <class Verdict> void overCollection(benchmark::State& state, Verdict verdict) {
    const std::vector<Lines>& puzzles = collection();
    if (puzzles.empty()) {
        state.SkipWithError("collection not found");
        return;
    }
    long unique = 0;
    for (auto _ : state) {
        unique = 0;
        for (const Lines& puzzle : puzzles) {
            unique += verdict(puzzle) == 1;
        }
    }
    state.counters["puzzles"] = static_cast<double>(puzzles.size());
    state.counters["unique"] = static_cast<double>(unique);
}

// Every puzzle of the collection solved in full.
void realWorldCollection(benchmark::State& state) {
    overCollection(state, [](const Lines& puzzle) { return solve(puzzle); });
}
BENCHMARK(realWorldCollection)->Unit(benchmark::kMillisecond);

// The same puzzles, each only told none, unique or several (at most half the time above).
void realWorldCollectionCountToTwo(benchmark::State& state) {
    overCollection(state,
                   [](const Lines& puzzle) { return veltrum::countSolutions(puzzle, 2).count; });
}
BENCHMARK(realWorldCollectionCountToTwo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
