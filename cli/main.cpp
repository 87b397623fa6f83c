// veltrum-cli: solves the addition cryptarithm of a problem file and prints the result report;
// with -e or --equations, an equation puzzle; with generate, makes addition puzzles.
#include "additionmode.h"
#include "arguments.h"
#include "equationmode.h"
#include "equationoptions.h"
#include "generatemode.h"

#include "files/interruptcleanup.h"

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    veltrum::installInterruptCleanup();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        if (!arguments.empty() && arguments.front() == "generate") {
            return veltrum::cli::runGenerate(std::span(arguments).subspan(1));
        }
        if (veltrum::cli::asksForEquations(arguments)) {
            return veltrum::cli::runEquations(arguments);
        }
        return veltrum::cli::runAddition(arguments);
    } catch (const std::exception& error) {
        // Whatever the text conversion or the system refused: a message and the failure
        // status, never an abort. An unfinished output file is undone by its writer as the
        // stack unwinds.
        std::fprintf(stderr, "veltrum-cli: %s\n", error.what());
        return veltrum::cli::exitFailure;
    }
}
