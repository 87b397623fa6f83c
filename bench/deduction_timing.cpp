// The deduction engine over the 20,158 puzzles of tests/data/: how long each explanation takes
// on one core (median, 99th percentile, the slowest), the share of each grade, and how the
// grade goes with the addition engine's node count for the same puzzle.
//
//     deduction_timing [COLLECTION_FILE]
#include "deduction/deduction.h"
#include "solver/engine.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace veltrum;

// One record per input line. The text is kept so that the slowest puzzle can be named in the
// summary.
struct Measured {
    double milliseconds = 0;
    deduction::Grade grade = deduction::Grade::Beginner;
    int caseSplits = 0;
    std::int64_t nodes = 0;
    std::string line;
};

// Takes its own copy to sort, so the caller's order is untouched. The index is cut down, not
// interpolated: of 10 values, share 0.9 gives 0.9 × 9 = 8.1, so index 8, the ninth smallest; of 4
// values, share 0.5 gives the lower middle one. `values` must not be empty, since size() - 1 would
// wrap around, and `share` must lie between 0 and 1.
double at(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : VELTRUM_DATA_DIR "/cryptator-additions.txt";
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    std::vector<Measured> all;
    for (std::string line; std::getline(file, line);) {
        std::vector<std::string> words;
        std::istringstream split(line);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        // Only the explanation is timed: the words are split before the clock starts and the nodes
        // are counted after it stops.
        const auto start = std::chrono::steady_clock::now();
        const deduction::Explanation e = deduction::explainPuzzle(words);
        const auto stop = std::chrono::steady_clock::now();
        Measured m;
        m.milliseconds = std::chrono::duration<double, std::milli>(stop - start).count();
        m.grade = e.grade;
        m.caseSplits = e.caseSplits;
        m.nodes = countSolutions(words, 2).nodesVisited;
        m.line = line;
        all.push_back(std::move(m));
    }
    // Past this point at least one record exists, which both at() and the dereference of `slowest`
    // rely on.
    if (all.empty()) {
        std::fprintf(stderr, "no puzzles in %s\n", path);
        return 2;
    }
    std::vector<double> times;
    for (const Measured& m : all) {
        times.push_back(m.milliseconds);
    }
    const auto slowest = std::max_element(
        all.begin(), all.end(), [](auto& a, auto& b) { return a.milliseconds < b.milliseconds; });
    std::printf("%zu puzzles explained: median %.3f ms, 99th percentile %.3f ms, slowest %.1f ms "
                "(%s)\n\n",
                all.size(), at(times, 0.5), at(times, 0.99), slowest->milliseconds,
                slowest->line.c_str());
    std::printf("| grade | puzzles | share | median splits | median nodes | 90th pct nodes |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    // Indexed by the numeric value of the grade, so the order here must match the enumeration's,
    // and a new grade needs a name and a higher loop bound.
    const char* names[] = {"beginner", "intermediate", "advanced", "expert"};
    for (int g = 0; g < 4; ++g) {
        std::vector<double> nodes;
        std::vector<double> splits;
        for (const Measured& m : all) {
            if (static_cast<int>(m.grade) == g) {
                nodes.push_back(static_cast<double>(m.nodes));
                splits.push_back(m.caseSplits);
            }
        }
        // A grade no puzzle reached still gets its row, but without medians, because at() cannot
        // take an empty list.
        if (nodes.empty()) {
            std::printf("| %s | 0 | 0 %% | | | |\n", names[g]);
            continue;
        }
        std::printf("| %s | %zu | %.1f %% | %.0f | %.0f | %.0f |\n", names[g], nodes.size(),
                    100.0 * static_cast<double>(nodes.size()) / static_cast<double>(all.size()),
                    at(splits, 0.5), at(nodes, 0.5), at(nodes, 0.9));
    }
    return 0;
}
