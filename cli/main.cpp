// veltrum-cli: solves the addition cryptarithm of a problem file and prints the result report;
// with -e or --equations, an equation puzzle; with generate, makes addition puzzles; with
// explain, solves the addition puzzle step by step; with make, hidden-digit puzzles.
#include "additionmode.h"
#include "arguments.h"
#include "equationmode.h"
#include "equationoptions.h"
#include "erroroutput.h"
#include "explainmode.h"
#include "generatemode.h"
#include "makemode.h"
#include "toolmessages.h"

#include "files/interruptcleanup.h"
#include "text/messages.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // Made first, while memory is plentiful: it can still say that memory ran out.
    const veltrum::cli::ErrorOutput errors;
    veltrum::installInterruptCleanup("veltrum-cli",
                                     errors.inTerminal(veltrum::cli::message::appendKept));
    try {
        const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        if (!arguments.empty() && arguments.front() == "generate") {
            return veltrum::cli::runGenerate(std::span(arguments).subspan(1));
        }
        if (!arguments.empty() && arguments.front() == "explain") {
            return veltrum::cli::runExplain(std::span(arguments).subspan(1));
        }
        if (!arguments.empty() && arguments.front() == "make") {
            return veltrum::cli::runMake(std::span(arguments).subspan(1));
        }
        if (veltrum::cli::asksForEquations(arguments)) {
            return veltrum::cli::runEquations(arguments);
        }
        return veltrum::cli::runAddition(arguments);
    } catch (const std::bad_alloc&) {
        // Whichever allocation failed, the program's own words; an unfinished output file has
        // been undone by its writer as the stack unwound.
        errors.sayCp932({}, veltrum::text::notEnoughMemory);
        return veltrum::cli::exitFailure;
    } catch (const std::exception& error) {
        // Whatever the text conversion or the system refused: a message and the failure
        // status, never an abort.
        std::fprintf(stderr, "veltrum-cli: %s\n", error.what());
        return veltrum::cli::exitFailure;
    }
}
