// The OLEOBJEKT table of a run: previews touch no object, and the end of the run releases every
// object the script still holds.
#include "sys/ole_objects.h"

#include <gtest/gtest.h>

#include "interp/program_end.h"
#include "support/test_support.h"
#include "sys/ipc_state.h"
#include "vars/subst.h"

namespace orbek {
namespace {

TEST(OleObjectTable, PreviewSubstitutionCallsNoObject) {
    test::RuntimeFixture f;
    Runtime& rt = *f.rt;
    writeOleObject(rt, "OLEOBJEKT(D)", "Scripting.Dictionary");
    EXPECT_EQ(DoSubst(rt, "<[OLEOBJEKT.D.Add a,1]>", 1), "<>");
    EXPECT_EQ(DoSubst(rt, "[OLEOBJEKT.D.Count]", 1), "");
    EXPECT_EQ(DoSubst(rt, "[OLEOBJEKT.D.Count]"), "0");
    EXPECT_EQ(DoSubst(rt, "[OLEOBJEKT.D.Add a,1][OLEOBJEKT.D.Count]"), "1");
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(OleObjectTable, TheEndOfTheRunReleasesEveryObject) {
    test::RuntimeFixture f;
    Runtime& rt = *f.rt;
    writeOleObject(rt, "OLEOBJEKT(D)", "Scripting.Dictionary");
    writeOleObject(rt, "OLEOBJEKT.SH.GET!", "WScript.Shell");
    std::weak_ptr<AutomationObject> dict = oleObjects(rt).objects.at("D");
    std::weak_ptr<AutomationObject> shell = oleObjects(rt).objects.at("SH");
    ASSERT_FALSE(dict.expired());
    ProgramEnd(rt, endkind::Plain);
    EXPECT_TRUE(dict.expired());
    EXPECT_TRUE(shell.expired());  // the shared instance too
}

// Inputs no script writes by hand still get an answer or a report, never a crash: a huge
// argument, NUL bytes in names and arguments, unbalanced parentheses.
TEST(OleObjectTable, OddInputsAreAnsweredOrReported) {
    test::RuntimeFixture f;
    Runtime& rt = *f.rt;
    rt.InterruptsEnabled = true;  // as while a script runs: error boxes are shown
    f.dialogs.answer(answer::Ignore);
    f.dialogs.answer(answer::Ignore);
    writeOleObject(rt, "OLEOBJEKT(D)", "Scripting.Dictionary");
    const std::string huge(1 << 20, 'x');
    EXPECT_EQ(readOleObject(rt, "D.ADD", "", huge + ",1"), "");
    EXPECT_EQ(readOleObject(rt, "D.EXISTS", "", huge), "Wahr");
    const std::string nul("a\0b", 3);
    EXPECT_EQ(readOleObject(rt, "D.ADD", "", nul + "," + nul), "");
    EXPECT_EQ(readOleObject(rt, "D.ITEM", "", nul), nul);
    EXPECT_EQ(readOleObject(rt, "D", "", ""), "");  // Item needs a key: no default text
    writeOleObject(rt, "OLEOBJEKT(", "Scripting.Dictionary");
    writeOleObject(rt, std::string("OLEOBJEKT.\0.", 12) + nul, nul);
    writeOleObject(rt, "OLEOBJEKT(D).", "");
    EXPECT_EQ(readOleObject(rt, "D.COUNT", "", ""), "");  // released by the empty write
    // Two failures were reported: the call on the name "\0" that holds no object, and the
    // read of the released name.
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[0].box.text.find("Aufruf von a"), 0u);
    EXPECT_EQ(f.dialogs.shown[1].box.text.find("Auf Element COUNT"), 0u);
}

}  // namespace
}  // namespace orbek
