// The drives of the drive table and drive paths from Linux paths.
#include "platform/drive_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace orbek {
namespace {

TEST(DriveTable, DrivesAndPathsBack) {
    test::TempDir dir;
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string keptData = oldData ? oldData : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    ::setenv("ORBEK_DRIVE_D", (dir.path() + "/d").c_str(), 1);
    const std::string c = dir.path() + "/orbek/c";
    EXPECT_EQ(mappedDrives(), (std::vector<std::string>{"C:", "D:", "Z:"}));
    EXPECT_EQ(driveFolder("C:"), c);
    struct Row {
        std::string linux;
        std::string script;
    };
    const Row rows[] = {
        {c, "C:\\"},
        {c + "/Daten/x.txt", "C:\\Daten\\x.txt"},
        {dir.path() + "/d/Bilder", "D:\\Bilder"},
        {c + "x/y", c + "x/y"},  // a folder that only begins like the drive's
        {"/etc/hosts", "/etc/hosts"},
    };
    for (const Row& r : rows) EXPECT_EQ(drivePathFromNative(r.linux), r.script) << r.linux;
    ::unsetenv("ORBEK_DRIVE_D");
    if (oldData)
        ::setenv("XDG_DATA_HOME", keptData.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace orbek
