// End to end: a division by zero and a full variable table are runtime errors like any other:
// their box, the script's error routine, and Abort that ends the program.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

TEST(RuntimeErrorsE2E, DivisionByZeroShowsItsBoxAndGoesOnWithZero) {
    TempDir dir;
    writeScript(dir.file("null.ob3"),
                "^Null\n°1.3\n"
                "Variable\tR=1/0|C\n"
                "Variable\tS=2+[R]|C\n"
                "DateiSchreiben\tr.txt|[R];[S]|L\n");
    RunResult r = runOrbek(dir, "null", "5\n");  // Ignore
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_EQ(r.dialogs[0],
              "{\"kind\":\"message\",\"title\":\"Fehler beim Rechnen\","
              "\"text\":\"1/0\\r\\nDivision durch 0\",\"icon\":\"error\","
              "\"buttons\":\"abortretryignore\",\"answer\":5}");
    EXPECT_EQ(readFile(dir.file("r.txt")), "0;2\r\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(RuntimeErrorsE2E, ErrorRoutineReceivesDivisionByZeroWithLineAndCommand) {
    TempDir dir;
    // Line 2 (counted from 1) is the Variable command, code 22.
    writeScript(dir.file("routine.ob3"),
                "^Routine\n°1.3\n"
                "Optionen\t|N\n"
                "Variable\tR=7\\0|C\n"
                "DateiSchreiben\tr.txt|[R]|L\n"
                "Sprung\tende\n"
                "Marke\tLaufzeitfehler\n"
                "DateiSchreiben\tfehler.txt|[FEHLER.NUMMER];[FEHLER.ZEILE];[FEHLER.BEFEHL];"
                "[FEHLER.FEHLERTEXT]|L\n"
                "Zurueck\n"
                "Marke\tende\n");
    RunResult r = runOrbek(dir, "routine");
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    EXPECT_EQ(readFile(dir.file("fehler.txt")), "11;2;22;Fehler beim Rechnen\r\n");
    EXPECT_EQ(readFile(dir.file("r.txt")), "0\r\n");
}

TEST(RuntimeErrorsE2E, AbortInTheDivisionBoxRunsTheEndRoutine) {
    TempDir dir;
    writeScript(dir.file("abbruch.ob3"),
                "^Abbruch\n°1.3\n"
                "Variable\tR=4°0|C\n"
                "DateiSchreiben\tnie.txt|x|L\n"
                "Sprung\tende\n"
                "Marke\tProgramm_Abbruch\n"
                "DateiSchreiben\tende.txt|[SKRIPT.ENDEGRUND]|L\n"
                "Zurueck\n"
                "Marke\tende\n");
    RunResult r = runOrbek(dir, "abbruch", "3\n");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "Division durch 0")) << r.dialogs[0];
    EXPECT_EQ(readFile(dir.file("ende.txt")), "1\r\n");
    EXPECT_EQ(readFile(dir.file("nie.txt")), "");
}

TEST(RuntimeErrorsE2E, AbortInTheOverflowBoxEndsTheRun) {
    TempDir dir;
    // Fills the table with v0, v1, … until it overflows. The limit on i only stops a runtime
    // whose Abort does not end the program, so that the test fails instead of hanging.
    writeScript(dir.file("voll.ob3"),
                "^Voll\n°1.3\n"
                "Variable\ti=0\n"
                "Marke\toben\n"
                "Variable\tv[i]=x\n"
                "Variable\ti=[i]+1|C\n"
                "Wenn\t[i]>32800\n"
                "Sprung\tdanach\n"
                "EndeWenn\n"
                "Sprung\toben\n"
                "Marke\tdanach\n"
                "DateiSchreiben\tdanach.txt|[i]|L\n"
                "Sprung\tende\n"
                "Marke\tProgramm_Abbruch\n"
                "DateiSchreiben\tabbruch.txt|[i]|L\n"
                "Zurueck\n"
                "Marke\tende\n");
    RunResult r = runOrbek(dir, "voll", "3\n");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log.substr(0, 2000);
    EXPECT_TRUE(contains(r.dialogs[0], "mehr als 32767 Variablen")) << r.dialogs[0];
    EXPECT_TRUE(contains(r.dialogs[0], "\"answer\":3")) << r.dialogs[0];
    EXPECT_EQ(readFile(dir.file("danach.txt")), "");
    // i and v0 … v32765 fill the table; the write of v32766 overflows.
    EXPECT_EQ(readFile(dir.file("abbruch.txt")), "32766\r\n");
}

TEST(RuntimeErrorsE2E, AbortInTheSelfReferenceBoxEndsTheProgram) {
    struct Row {
        const char* answer;
        const char* after;  // Ignore goes on with the line after; Abort runs only the end routine
        const char* end;
    } rows[] = {{"5\n", "weiter\r\n", ""}, {"3\n", "", "1\r\n"}};
    for (const Row& row : rows) {
        TempDir dir;
        writeScript(dir.file("selbst.ob3"),
                    "^Selbst\n°1.3\n"
                    "Variable\tQ$=[A]\nVariable\tA=[Q$]\nVariable\tB=[A]\n"
                    "DateiSchreiben\tdanach.txt|weiter|L\n"
                    "Sprung\tende\n"
                    "Marke\tProgramm_Abbruch\n"
                    "DateiSchreiben\tabbruch.txt|[SKRIPT.ENDEGRUND]|L\n"
                    "Zurueck\n"
                    "Marke\tende\n");
        RunResult r = runOrbek(dir, "selbst", row.answer);
        ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
        EXPECT_TRUE(contains(r.dialogs[0], "Fehler bei der Ersetzung")) << r.dialogs[0];
        EXPECT_EQ(readFile(dir.file("danach.txt")), row.after) << row.answer;
        EXPECT_EQ(readFile(dir.file("abbruch.txt")), row.end) << row.answer;
    }
}

}  // namespace
}  // namespace orbek::test
