// Equation puzzles: the engine beside a plain model that tries every assignment of digits and
// evaluates each one exactly, in the same run. After the table, the ratio of the two.
#include "equation/engine.h"
#include "equation/puzzlemodel.h"
#include "solver/engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
namespace eq = veltrum::equation;

eq::Puzzle parse(const Lines& lines, eq::Rules rules = {}) {
    const eq::ParseResult parsed = eq::parsePuzzle(lines, rules);
    if (parsed.error) {
        std::fprintf(stderr, "bench puzzle does not parse: %s\n", parsed.error->message.c_str());
        std::abort();
    }
    return *parsed.puzzle;
}

// The same puzzle searched without pruning: the unknowns in order, nothing checked until all
// have digits, then every equation exactly.
eq::Puzzle plainModel(const eq::Puzzle& puzzle) {
    auto plain = std::make_shared<eq::detail::CompiledPuzzle>(puzzle.body());
    plain->plan.clear();
    plain->rootChecks.clear();
    for (int u = 0; u < puzzle.unknownCount(); ++u) {
        plain->plan.push_back({u, {}});
    }
    for (std::size_t e = 0; e < plain->equations.size(); ++e) {
        const eq::detail::Check exact{eq::detail::Check::Exact, static_cast<int>(e), 0};
        (plain->plan.empty() ? plain->rootChecks : plain->plan.back().checks).push_back(exact);
    }
    return eq::Puzzle(plain);
}

void stream(benchmark::State& state, const eq::Puzzle& puzzle) {
    std::int64_t count = 0;
    for (auto _ : state) {
        count = 0;
        eq::forEachSolution(puzzle, [&](const eq::FoundSolution& found) {
            benchmark::DoNotOptimize(found.digits.data());
            ++count;
            return true;
        });
    }
    state.counters["solutions"] = static_cast<double>(count);
}

// The same, several solutions a call, as a listing of millions of them takes them.
void streamBatches(benchmark::State& state, const eq::Puzzle& puzzle) {
    std::int64_t count = 0;
    for (auto _ : state) {
        count = 0;
        eq::forEachSolutionBatch(puzzle, [&](const eq::SolutionBatch& batch) {
            benchmark::DoNotOptimize(batch.digits.data());
            count += static_cast<std::int64_t>(batch.size);
            return true;
        });
    }
    state.counters["solutions"] = static_cast<double>(count);
}

// The worst case counted, without the order of solutions: what the ordering costs.
void count(benchmark::State& state, const eq::Puzzle& puzzle) {
    std::int64_t found = 0;
    for (auto _ : state) {
        found = eq::countSolutions(puzzle, 0).count;
    }
    state.counters["solutions"] = static_cast<double>(found);
}

// The addition engine streaming its own worst case, every solution in order: the yardstick
// for the equation engine's worst case (a cost per solution).
void additionAllPermutations(benchmark::State& state) {
    const std::vector<std::string> lines = {"ABCDEFGHIJ 0 ABCDEFGHIJ"};
    std::int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        veltrum::forEachSolution(lines, [&](const veltrum::FoundSolution& solution) {
            benchmark::DoNotOptimize(&solution.digits);
            ++found;
            return true;
        });
    }
    state.counters["solutions"] = static_cast<double>(found);
}

struct Case {
    const char* name;
    Lines lines;
    eq::Rules rules;
    bool plainFeasible; // the plain model ends in reasonable time
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"SendMoreMoney", {"SEND + MORE = MONEY"}, {}, true},
        // 47 × 28 = 1316 with its partial products 376 and 94, as four equations.
        {"Multiplication2x2",
         {"FO * R = TOE", "FO * U = NF", "TOE + NF0 = STSE", "FO * UR = STSE"},
         {},
         true},
        // 1316 ÷ 47 = 28 as its steps: 131 − 94 = 37, then 376 = 47 × 8.
        {"LongDivision",
         {"STSE / FO = UR", "FO * U = NF", "STS - NF = TO", "FO * R = TOE"},
         {},
         true},
        {"ThreeByTwo", {"ABC * DE = FGHIJ"}, {}, true},
        {"Subtraction", {"SIXTY - TEN - TEN = FORTY"}, {}, true},
        // 347 × 529 = 183563, twenty of its 23 digits hidden.
        {"Layout3x3Hidden20",
         {"   ??7", " * ?2?", "------", "  ????", "  ?9?", " ????", "------", " 1?????"},
         {},
         false},
        // Ten free symbols and an equation that always holds: all 10! assignments solve it.
        {"TenFreeSymbolsWeakEquation", {"ABCDE + FGHIJ = FGHIJ + ABCDE"}, {10, true}, true},
        // The same written as a product, and as the sum of all ten digits.
        {"TenFreeSymbolsWeakProduct", {"ABCDE * FGHIJ = FGHIJ * ABCDE"}, {10, true}, true},
        {"TenFreeSymbolsWeakSum", {"A + B + C + D + E + F + G + H + I + J = 45"}, {10, true}, true},
    };
    return all;
}

// The cases whose every assignment is a solution: streamed in batches and counted too.
const std::vector<std::string>& weakCases() {
    static const std::vector<std::string> all = {
        "TenFreeSymbolsWeakEquation", "TenFreeSymbolsWeakProduct", "TenFreeSymbolsWeakSum"};
    return all;
}

// Collects the mean real time of each run so that the ratios can follow the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // "plain/Name/iterations:1" → "plain/Name"
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/', name.find('/') + 1));
            m_seconds[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            m_cpuSeconds[name] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            m_solutions[name] = run.counters.count("solutions") != 0
                                    ? static_cast<double>(run.counters.at("solutions"))
                                    : 0;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %14s %14s %14s %10s\n", "puzzle", "engine", "engine CPU",
                    "plain model", "ratio");
        for (const Case& c : cases()) {
            const auto engine = m_seconds.find(std::string("engine/") + c.name);
            const auto plain = m_seconds.find(std::string("plain/") + c.name);
            if (engine == m_seconds.end()) {
                continue;
            }
            const double cpu = m_cpuSeconds[engine->first];
            if (plain == m_seconds.end()) {
                std::printf("%-28s %11.3f ms %11.3f ms %14s %10s\n", c.name, engine->second * 1e3,
                            cpu * 1e3, "(not run)", "-");
                continue;
            }
            std::printf("%-28s %11.3f ms %11.3f ms %11.3f ms %9.0fx\n", c.name,
                        engine->second * 1e3, cpu * 1e3, plain->second * 1e3,
                        plain->second / engine->second);
        }
        // The worst case beside the addition engine's, per solution, and beside its own count,
        // in processor time: the wall clock on a shared machine says more about the others.
        const std::string addition = "addition/AllPermutations";
        for (const std::string& weak : weakCases()) {
            reportWeak(weak, addition);
        }
    }

private:
    void reportWeak(const std::string& weak, const std::string& addition) {
        const std::string counted = "count/" + weak;
        for (const std::string& streamed : {"engine/" + weak, "batches/" + weak}) {
            if (m_cpuSeconds.count(streamed) == 0) {
                continue;
            }
            std::printf("\n%s: all %.0f solutions in order, %.1f ms CPU\n", streamed.c_str(),
                        m_solutions[streamed], m_cpuSeconds[streamed] * 1e3);
            if (m_cpuSeconds.count(addition) != 0 && m_solutions[addition] > 0 &&
                m_solutions[streamed] > 0) {
                const double perWorst = m_cpuSeconds[streamed] / m_solutions[streamed];
                const double perAddition = m_cpuSeconds[addition] / m_solutions[addition];
                std::printf("  per solution %.1f ns; the addition engine's ABCDEFGHIJ 0 "
                            "ABCDEFGHIJ: %.1f ns; ratio %.2f\n",
                            perWorst * 1e9, perAddition * 1e9, perWorst / perAddition);
            }
            if (m_cpuSeconds.count(counted) != 0) {
                std::printf("  streamed in order / counted: %.2f\n",
                            m_cpuSeconds[streamed] / m_cpuSeconds[counted]);
            }
        }
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
    std::map<std::string, double> m_solutions;
};

} // namespace

int main(int argc, char** argv) {
    for (const Case& c : cases()) {
        const eq::Puzzle puzzle = parse(c.lines, c.rules);
        benchmark::RegisterBenchmark((std::string("engine/") + c.name).c_str(), stream, puzzle)
            ->Unit(benchmark::kMillisecond);
        if (c.plainFeasible) {
            benchmark::RegisterBenchmark((std::string("plain/") + c.name).c_str(), stream,
                                         plainModel(puzzle))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    for (const Case& c : cases()) {
        if (std::find(weakCases().begin(), weakCases().end(), c.name) == weakCases().end()) {
            continue;
        }
        const eq::Puzzle weak = parse(c.lines, c.rules);
        benchmark::RegisterBenchmark((std::string("batches/") + c.name).c_str(), streamBatches,
                                     weak)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("count/") + c.name).c_str(), count, weak)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("addition/AllPermutations", additionAllPermutations)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
