// The drop mask and the drag and drop variables.
#include "ui/file_drops.h"

#include <gtest/gtest.h>

#include <memory>

#include "interp/host.h"
#include "support/test_support.h"
#include "vars/variables.h"

namespace orbek {
namespace {

using Files = std::vector<std::string>;

// Masks hold patterns separated by semicolons and match regardless of letter case. As the cases
// show, "#" matches one digit and "[AB]" matches one listed character. Only the first dropped file
// is tested against the mask.
TEST(FileDrops, MaskDecidesOnTheFirstFile) {
    struct Case {
        const char* what;
        Files files;
        const char* mask;
        bool accepted;
    };
    const Case cases[] = {
        {"pattern matches", {"/tmp/a.txt"}, "*.TXT", true},
        {"letter case ignored", {"/tmp/A.Txt"}, "*.txt", true},
        {"second pattern", {"/tmp/b.bmp"}, "*.TXT; *.BMP", true},
        {"only the first file counts", {"/tmp/b.bmp", "/tmp/a.txt"}, "*.TXT", false},
        {"empty mask accepts nothing", {"/tmp/a.txt"}, "", false},
        {"no files", {}, "*", false},
        {"digit wildcard", {"C:\\Daten\\brief7.doc"}, "*BRIEF#.DOC", true},
        {"character list", {"/x/b.log"}, "*[AB].LOG", true},
        {"empty pieces skipped", {"/x/b.log"}, ";;*.LOG;", true},
    };
    // For example, "only the first file counts" is rejected: "/tmp/b.bmp" does not match "*.TXT",
    // and the matching "/tmp/a.txt" behind it is never looked at.
    for (const Case& c : cases) EXPECT_EQ(dropAccepted(c.files, c.mask), c.accepted) << c.what;
}

TEST(FileDrops, VariablesNameEveryFile) {
    test::RecordingDialogs dialogs;
    FakeClockHost host;
    Runtime rt(dialogs, host);
    // A true third argument fills the "Drop" names and a false one fills the "Drag" names. The
    // first file's name carries no number and later ones are numbered from 2. In both calls the
    // count goes to "DragDateiAnzahl".
    setDropVariables(rt, {"/a.txt", "/b.txt", "/c.txt"}, true);
    EXPECT_EQ(GetVar(rt, "DropDateiname"), "/a.txt");
    EXPECT_EQ(GetVar(rt, "DropDateiname2"), "/b.txt");
    EXPECT_EQ(GetVar(rt, "DropDateiname3"), "/c.txt");
    EXPECT_EQ(GetVar(rt, "DragDateiAnzahl"), "3");
    setDropVariables(rt, {"/d.txt"}, false);
    EXPECT_EQ(GetVar(rt, "DragDateiname"), "/d.txt");
    // The earlier three-file call wrote only "Drop" names, so the second "Drag" name was never set
    // and reads empty.
    EXPECT_EQ(GetVar(rt, "DragDateiname2"), "");
    EXPECT_EQ(GetVar(rt, "DragDateiAnzahl"), "1");
}

}  // namespace
}  // namespace orbek
