// End to end: DLL plugins found in the plugin folder of $XDG_DATA_HOME, their command run from a
// script, their variable group, the callback into the runtime, and plugins that are refused,
// missing or misbehaving.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

namespace fs = std::filesystem;

const std::string kPluginBuild = std::string(ORBEK_BINARY_DIR) + "/examples/plugins/";

// Puts the named plugin files into the plugin folder the runtime searches under dir's
// XDG_DATA_HOME.
void installPlugins(const TempDir& dir, std::initializer_list<const char*> files) {
    const fs::path folder = fs::path(dir.path()) / ".xdg" / "orbek" / "plugins";
    fs::create_directories(folder);
    for (const char* f : files) fs::copy_file(kPluginBuild + f, folder / f);
}

// The example's code 70 as a raw script line: listings name built-in commands only.
const std::string kWuerfel = "\\70\t";

TEST(PluginsE2E, CommandVariableGroupAndAssignmentOfTheExamplePlugin) {
    TempDir dir;
    installPlugins(dir, {"oBPIWuerfel.obd"});
    writeScript(dir.file("p.ob3"),
                "^Plug\n°1.3\n"
                "Variable\tWUERFEL.SEITEN=1\n" +
                    kWuerfel + "\n" + kWuerfel +
                    "\n"
                    "DateiSchreiben\tout.txt|[Wurf];[WUERFEL.WURF];[WUERFEL.ANZAHL];"
                    "[WUERFEL.SEITEN];[PLUGIN.WURF];[PLUGININSTALLIERT 70];"
                    "[PLUGININSTALLIERT 71]|L\n");
    RunResult r = runOrbek(dir, "p");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")), "1;1;2;1;1;1;0\r\n");
}

TEST(PluginsE2E, PluginGroupFindsThePluginByPositionCodeAndKeyword) {
    TempDir dir;
    installPlugins(dir, {"oBPIWuerfel.obd"});
    writeScript(dir.file("p.ob3"),
                "^Plug\n°1.3\n"
                "DateiSchreiben\tout.txt|[PLUGIN.ANZAHL];[PLUGIN(1).NAME];[PLUGIN(70).NUMMER];"
                "[PLUGIN(wuerfel).VERSION];[PLUGIN(1).VERSIONL];[PLUGIN(1).BESCHREIBUNG];"
                "[PLUGIN(1).DA];<[PLUGIN(2).NAME]>;<[PLUGIN(71).DA]>;<[PLUGIN(Agent).NUMMER]>|L\n"
                "DateiSchreiben\tdatei.txt|[PLUGIN(70).DATEI]|L\n"
                "DateiSchreiben\tdatum.txt|[PLUGIN(1).DATUM]=[DATUM]|L\n");
    RunResult r = runOrbek(dir, "p");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")),
              "1;Wuerfel;70;1.2.3;10203;Wirft einen Wuerfel;1;<>;<>;<>\r\n");
    EXPECT_EQ(readFile(dir.file("datei.txt")),
              dir.path() + "/.xdg/orbek/plugins/oBPIWuerfel.obd\r\n");
    // The file was copied just now: its date is today's, as the runtime writes dates.
    const std::string datum = readFile(dir.file("datum.txt"));
    const std::size_t eq = datum.find('=');
    ASSERT_NE(eq, std::string::npos);
    EXPECT_EQ(datum.substr(0, eq) + "\r\n", datum.substr(eq + 1)) << datum;
    EXPECT_GT(eq, 0u);
}

TEST(PluginsE2E, OnlyThePluginsGroupReachesItAndTheFirstPluginForACodeWins) {
    TempDir dir;
    // Both serve code 70; files are taken in name order, so oBPIWuerfel.obd is the first.
    installPlugins(dir, {"oBPIWuerfelTest.obd", "oBPIWuerfel.obd"});
    writeScript(dir.file("p.ob3"),
                "^Plug\n°1.3\n"
                "Variable\tXYZ.SEITEN=5\n"
                "Variable\twuerfel.seiten=1\n" +
                    kWuerfel +
                    "\n"
                    "DateiSchreiben\tout.txt|[XYZ.SEITEN];[WUERFEL.SEITEN];[Wurf];"
                    "[PLUGIN.ANZAHL]|L\n"
                    "DateiSchreiben\tdatei.txt|[PLUGIN(70).DATEI]|L\n");
    RunResult r = runOrbek(dir, "p");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // XYZ.SEITEN is no group of a plugin: a plain variable.
    EXPECT_EQ(readFile(dir.file("out.txt")), "5;1;1;1\r\n");
    EXPECT_EQ(readFile(dir.file("datei.txt")),
              dir.path() + "/.xdg/orbek/plugins/oBPIWuerfel.obd\r\n");
}

TEST(PluginsE2E, ThePluginReadsAVariableAndRunsARoutineThroughTheCallback) {
    TempDir dir;
    installPlugins(dir, {"oBPIWuerfel.obd"});
    writeScript(dir.file("p.ob3"),
                "^Plug\n°1.3\n"
                "Variable\tname=Anna\n"
                "Variable\tx=vorher\n"
                "Variable\tlang=" +
                    std::string(1200, 'x') + "\n" + kWuerfel + "Lies name\n" + kWuerfel +
                    "Lies lang\n" + kWuerfel +
                    "Alarm Routine\n"
                    "DateiSchreiben\tout.txt|[Gelesen];[x]|L\n"
                    "Sprung\tEnde\n"
                    "Marke\tRoutine\nVariable\tx=in der Routine\nZurueck\n"
                    "Marke\tEnde\n");
    RunResult r = runOrbek(dir, "p");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    // A value longer than the plugin's buffer is not copied: Gelesen keeps the first value.
    EXPECT_EQ(readFile(dir.file("out.txt")), "Anna;in der Routine\r\n");
}

TEST(PluginsE2E, ThePluginMeasuresMillimetresAndReadsAColour) {
    TempDir dir;
    installPlugins(dir, {"oBPIWuerfel.obd"});
    writeScript(dir.file("p.ob3"), "^Plug\n°1.3\n" + kWuerfel + "Breite 10\n" + kWuerfel +
                                       "Farbe $2*128\n"
                                       "DateiSchreiben\tout.txt|[Breite];[Farbe]|L\n");
    RunResult r = runOrbek(dir, "p");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // Headless runs have 15 twips per pixel: 10 mm are 566.93 twips, 37.795 pixels.
    EXPECT_EQ(readFile(dir.file("out.txt")), "37,7952753333333;256\r\n");
}

TEST(PluginsE2E, AnErrorRaisedByThePluginReachesTheScriptsErrorBox) {
    TempDir dir;
    installPlugins(dir, {"oBPIWuerfel.obd"});
    writeScript(dir.file("p.ob3"), "^Plug\n°1.3\n" + kWuerfel +
                                       "Fehler Kein Wuerfel da\n"
                                       "DateiSchreiben\tout.txt|weiter|L\n");
    RunResult r = runOrbek(dir, "p", "5\n");  // Ignore
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_NE(r.dialogs[0].find("Kein Wuerfel da"), std::string::npos) << r.log;
    EXPECT_NE(r.dialogs[0].find("Fehler"), std::string::npos) << r.log;
    EXPECT_EQ(readFile(dir.file("out.txt")), "weiter\r\n");
}

TEST(PluginsE2E, RefusedAndMissingPluginsLeaveTheirCommandsDoingNothing) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"handshake fails", {"oBPIFalsch.obd"}, "\\71\t"},
        {"no plugin file", {}, kWuerfel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = fs::path(dir.path()) / ".xdg" / "orbek" / "plugins";
        fs::create_directories(folder);
        for (const char* f : c.files) fs::copy_file(kPluginBuild + f, folder / f);
        writeScript(dir.file("p.ob3"), "^Plug\n°1.3\n" + c.line +
                                           "\n"
                                           "DateiSchreiben\tout.txt|[PLUGIN.ANZAHL];"
                                           "[PLUGININSTALLIERT 71];<[Wurf]>|L\n");
        RunResult r = runOrbek(dir, "p");
        EXPECT_EQ(r.exitCode, 0) << r.log;
        EXPECT_TRUE(r.dialogs.empty()) << r.log;
        EXPECT_EQ(readFile(dir.file("out.txt")), "0;0;<>\r\n");
    }
}

TEST(PluginsE2E, APluginThatFaultsOrOverrunsItsBufferDoesNotStopTheScript) {
#if defined(__SANITIZE_ADDRESS__)
    // The fixture's deliberate null write and overrun are caught by the sanitizers built into
    // the plugin and the process before the runtime's guard sees the fault.
    GTEST_SKIP() << "the guard against faulting plugins is checked in the normal build";
#endif
    for (const char* action : {"Absturz", "Ueberlauf"}) {
        SCOPED_TRACE(action);
        TempDir dir;
        installPlugins(dir, {"oBPIWuerfelTest.obd"});
        writeScript(dir.file("p.ob3"), "^Plug\n°1.3\n" + kWuerfel + action + "\n" + kWuerfel +
                                           "\n"
                                           "DateiSchreiben\tout.txt|[WUERFEL.ANZAHL]|L\n");
        RunResult r = runOrbek(dir, "p");
        EXPECT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(readFile(dir.file("out.txt")), "1\r\n");
    }
}

}  // namespace
}  // namespace orbek::test
