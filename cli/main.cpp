// veltrum-cli: solves the addition cryptarithm of a problem file and prints the result report.
#include "clirunner.h"

#include "files/interruptcleanup.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    veltrum::installInterruptCleanup();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return veltrum::cli::runCli(arguments);
}
