// End to end, headless and in real time: elements moved by the ANIMATION property, with their
// end and collision routines.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

const std::string kWindow =
    "Fenster\t|G'Haupt' W'120' H'80'\nElement\t|I'Ball' X'0' Y'10' W'5' H'5'\n";

TEST(AnimationE2E, AnElementArrivesAndItsEndRoutineRuns) {
    TempDir dir;
    writeScript(dir.file("anim.ob3"),
                "^Anim\n" + kWindow +
                    "Variable\tANIMATIONSINTERVALL=10\n"
                    "Variable\tAnzeige.Element(Ball).ANIMATION=40;20;400\n"
                    "Meldung\tunterwegs [Anzeige.Element(Ball).X]|IN\nWarten\tE\n"
                    "Marke\tAnzeige_Element(Ball)_AnimationsEnde\n"
                    "Meldung\tEnde [AnimationsEndeID] [Anzeige.Element(Ball).X];"
                    "[Anzeige.Element(Ball).Y]|IN\nAbbruch\tC\n");
    RunResult r = runOrbek(dir, "anim");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "unterwegs 0");  // a motion only starts; the timer moves
    EXPECT_EQ(textOf(r.dialogs[1]), "Ende Ball 40;20");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(AnimationE2E, ACollisionStopsTheElementAndAnUnloadingMotionRemovesIt) {
    // The ball runs into the wall with flag 8 and stops; the collision routine sends it back
    // without collision tests (1) and to be unloaded on arrival (2).
    TempDir dir;
    writeScript(dir.file("wand.ob3"),
                "^Wand\n" + kWindow +
                    "Element\t|I'Wand' X'60' Y'0' W'5' H'80'\nVariable\tfertig=0\n"
                    "Variable\tAnzeige.Element(Ball).ANIMATION=100;10;300;0;8\n"
                    "Warten\tA'[fertig]=1'\n"
                    "Meldung\t<[Anzeige.ElementeAnPosition 2;12]>|IN\nAbbruch\tC\n"
                    "Marke\tAnzeige_Element_Ball_AnimationsKollision\n"
                    "Meldung\tKollision [AnimationsKollisionen]|IN\n"
                    "Variable\tAnzeige.Element(Ball).ANIMATION=0;10;300;0;3\nZurueck\n"
                    "Marke\tAnzeige_Element_Ball_AnimationsEnde\n"
                    "Meldung\tEnde [Anzeige.Element(Ball).X]|IN\nVariable\tfertig=1\nZurueck\n");
    RunResult r = runOrbek(dir, "wand");
    ASSERT_EQ(r.dialogs.size(), 3u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "Kollision Wand");
    EXPECT_EQ(textOf(r.dialogs[1]), "Ende 0");
    EXPECT_EQ(textOf(r.dialogs[2]), "<>");  // unloaded after its end routine
    EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
}  // namespace orbek::test
