// The command line: joining, switches, Linux paths, file name and parameter text, AUTORUN.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace orbek {
namespace {

bool noPaths(const std::string&) { return false; }

TEST(CommandLine, SwitchesAndSplit) {
    struct Row {
        const char* line;
        const char* file;
        const char* parameter;
        const char* label;
        int offset;
        bool version;
    } rows[] = {
        {"/Gstart x.ob3", "x.ob3", "", "start", 1, false},
        {"/G start x.ob3", "start.OB3", "x.ob3", "", 1, false},
        {"/O200 x.ob3", "x.ob3", "", "", 200, false},
        {"/Oabc x", "x.OB3", "", "", 0, false},
        {"x.ob3 /E /V", "x.ob3", "/E /V", "", 1, false},
        {"/V/Gs x", "x.OB3", "", "s", 1, true},
        {"\\", "\\.OB3", "", "", 1, false},
        {"\"my script\"", "my script.OB3", "", "", 1, false},
        {"\"my script\" \"a b\"", "my script.OB3", "a b", "", 1, false},
        {"prog.EXE p", "prog.EXE", "p", "", 1, false},
        {"alt.ork", "alt.ork", "", "", 1, false},
        {"x.ob3 eins zwei", "x.ob3", "eins zwei", "", 1, false},
    };
    for (const Row& r : rows) {
        ParsedCommandLine p = parseCommandLine(r.line, noPaths);
        EXPECT_EQ(p.fileName, r.file) << r.line;
        EXPECT_EQ(p.parameter, r.parameter) << r.line;
        EXPECT_EQ(p.startLabel, r.label) << r.line;
        EXPECT_EQ(p.startOffset, r.offset) << r.line;
        EXPECT_EQ(p.showVersion, r.version) << r.line;
    }
}

TEST(CommandLine, VersionSwitchAloneLeavesNothingToLoad) {
    ParsedCommandLine p = parseCommandLine("/V", noPaths);
    EXPECT_TRUE(p.showVersion);
    EXPECT_TRUE(p.empty);
}

TEST(CommandLine, LinuxAbsolutePathsAreNotSwitches) {
    auto isPath = [](const std::string& t) {
        return t.rfind("/opt/", 0) == 0 || t.rfind("/var/", 0) == 0;
    };
    ParsedCommandLine p = parseCommandLine("/opt/x.ob3", isPath);
    EXPECT_EQ(p.fileName, "/opt/x.ob3");
    EXPECT_EQ(p.startOffset, 1);
    p = parseCommandLine("/Gstart /var/s/y.ob3 /tmp", isPath);
    EXPECT_EQ(p.startLabel, "start");
    EXPECT_EQ(p.fileName, "/var/s/y.ob3");
    p = parseCommandLine("/O5 /opt/x.ob3 a", isPath);
    EXPECT_EQ(p.startOffset, 5);
    EXPECT_EQ(p.fileName, "/opt/x.ob3");
    EXPECT_EQ(p.parameter, "a");
}

TEST(CommandLine, RealRootFoldersCountAsPaths) {
    EXPECT_TRUE(looksLikeLinuxPath("/tmp/x.ob3"));
    EXPECT_TRUE(looksLikeLinuxPath("/usr/share/y.ob3"));
    EXPECT_FALSE(looksLikeLinuxPath("/O200"));
    EXPECT_FALSE(looksLikeLinuxPath("/Gstart"));
    EXPECT_FALSE(looksLikeLinuxPath("/V"));
}

TEST(CommandLine, Autorun) {
    auto both = [](const std::string&) { return true; };
    auto onlyOrk = [](const std::string& f) { return f == "AUTORUN.ORK"; };
    auto none = [](const std::string&) { return false; };
    EXPECT_EQ(applyAutorun("", both), "AUTORUN.OB3 /E");
    EXPECT_EQ(applyAutorun("\\x", onlyOrk), "AUTORUN.ORK /E");
    EXPECT_EQ(applyAutorun("", none), "");
    EXPECT_EQ(applyAutorun("x.ob3", both), "x.ob3");
    ParsedCommandLine p = parseCommandLine(applyAutorun("", both), noPaths);
    EXPECT_EQ(p.fileName, "AUTORUN.OB3");
    EXPECT_EQ(p.parameter, "/E");
}

TEST(CommandLine, JoinQuotesArgumentsWithBlanks) {
    EXPECT_EQ(joinArguments({"a", "b c", "d"}), "a \"b c\" d");
    EXPECT_EQ(joinArguments({}), "");
}

}  // namespace
}  // namespace orbek
