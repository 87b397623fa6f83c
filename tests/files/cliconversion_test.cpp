// veltrum-cli when the conversion library fails: a message and status 2, never an abort.
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace veltrum {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

TEST(CliConversion, FailingConversionLibraryEndsWithAMessageAndStatusTwo) {
    TempFolder folder;
    writeBytes(folder.path("problem.txt"), "TO\nGO\nOUT\n");
    // The sanitizers' runtime would refuse to start behind a preloaded library.
    const std::string command =
        "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" VELTRUM_FAILING_ICONV
        "' LC_ALL=C '" VELTRUM_CLI "' --encoding utf-8 '" +
        folder.path("problem.txt") + "' >'" + folder.path("out") + "' 2>'" + folder.path("err") +
        "'";
    const int result = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(result)) << "ended by a signal: " << WTERMSIG(result);
    EXPECT_EQ(WEXITSTATUS(result), 2);
    EXPECT_EQ(readBytes(folder.path("out")), "");
    const std::string err = readBytes(folder.path("err"));
    EXPECT_TRUE(err.starts_with("veltrum-cli: ") && err.find("iconv") != std::string::npos) << err;
}

} // namespace
} // namespace veltrum
