// veltrum-cli when the conversion library fails: a message and status 2, never an abort.
#include "tests/support/clirun.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrum {
namespace {

using testing::CliOutcome;
using testing::runCli;
using testing::TempFolder;
using testing::writeBytes;

TEST(CliConversion, FailingConversionLibraryEndsWithAMessageAndStatusTwo) {
    TempFolder folder;
    writeBytes(folder.path("problem.txt"), "TO\nGO\nOUT\n");
    // The sanitizers' runtime would refuse to start behind a preloaded library.
    const std::string preload =
        "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" VELTRUM_FAILING_ICONV "'";
    const CliOutcome run =
        runCli(VELTRUM_CLI, folder, "--encoding utf-8 '" + folder.path("problem.txt") + "'", {}, {},
               preload);
    ASSERT_EQ(run.signal, 0) << "ended by a signal";
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("veltrum-cli: ") && run.err.find("iconv") != std::string::npos)
        << run.err;
}

} // namespace
} // namespace veltrum
