// The plain model of an equation puzzle, as a whole process beside veltrum-cli: the tests'
// enumerating reference (for a long division, every divisor, quotient digit and remainder
// with the long division done in plain integers) on one puzzle file in code page 932. Prints
// the number of solutions and the first one's line.
//     division_reference FILE
#include "equation/engine.h"
#include "tests/support/equationreference.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: division_reference FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    const auto parsed = veltrum::equation::parsePuzzle(lines);
    if (parsed.error) {
        std::fprintf(stderr, "%s\n", parsed.error->text().c_str());
        return 2;
    }
    const auto solutions = veltrum::testing::referenceSolutions(*parsed.puzzle);
    std::printf("%zu\n", solutions.size());
    if (!solutions.empty()) {
        std::printf("%s\n", veltrum::equation::solutionLine(*parsed.puzzle, solutions[0]).c_str());
    }
    return 0;
}
