// End to end: automation objects through OLEOBJEKT — creating, member paths through returned
// objects, calls and property writes, a name in use, release, GET!, unknown ProgIDs and the
// error boxes of failed reads, calls and inner objects.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

// Builds the path of a helper program beside the test binaries from the ORBEK_BINARY_DIR macro, so
// Run, Exec and ShellExecute get a real executable to start.
std::string bin(const std::string& name) { return std::string(ORBEK_BINARY_DIR) + "/" + name; }

// The lines of a file written with DateiSchreiben (CR LF line ends).
std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    const std::string all = readFile(path);
    std::size_t from = 0;
    // Splits only at CR LF. Any text after the last CR LF is dropped, and an empty read gives an
    // empty vector. For example, "a\r\nb\r\n" gives {"a","b"}, while "a\r\nb" gives only {"a"}.
    for (;;) {
        const std::size_t end = all.find("\r\n", from);
        if (end == std::string::npos) break;
        out.push_back(all.substr(from, end - from));
        // Steps past both bytes of the separator, so the next piece starts right after the LF.
        from = end + 2;
    }
    return out;
}

// Checks the dialog records by plain substring search: pieces of message text, or whole fields
// such as "title":"..." written out with their quotes.
bool has(const std::string& dialog, const std::string& part) {
    return dialog.find(part) != std::string::npos;
}

TEST(OleObjectsE2E, DictionaryCallsPropertiesNameInUseAndRelease) {
    TempDir dir;
    writeScript(dir.file("dict.ob3"),
                "^Dict\n°1.3\n"
                "Variable\tOLEOBJEKT(D)=Scripting.Dictionary\n"
                "Variable\tx=[OLEOBJEKT.D.Add Apfel,rot][OLEOBJEKT.D.Add Birne,gelb]\n"
                "DateiSchreiben\taus.txt|[OLEOBJEKT(D).Item Birne]|A\n"
                "DateiSchreiben\taus.txt|[OLEOBJEKT.D.Count]|A\n"
                "DateiSchreiben\taus.txt|[OLEOBJEKT.d.exists apfel]|A\n"
                // A write calls a method with the value, else sets the property.
                "Variable\tOLEOBJEKT.D.Remove=Apfel\n"
                "DateiSchreiben\taus.txt|[OLEOBJEKT.D.Count]|A\n"
                "Variable\tOLEOBJEKT.D.RemoveAll=\n"
                "Variable\tOLEOBJEKT.D.CompareMode=1\n"
                "Variable\tx=[OLEOBJEKT.D.Add Öl,1]\n"
                "DateiSchreiben\taus.txt|[OLEOBJEKT.D.Exists öL];[OLEOBJEKT.D.CompareMode]|A\n"
                // A second object under a name in use is released; the first stays.
                "Variable\tOLEOBJEKT(d)=Scripting.FileSystemObject\n"
                "DateiSchreiben\taus.txt|[OLEOBJEKT.D.Count]|A\n"
                // The item alone reads the default member: here it needs a key, so "".
                "DateiSchreiben\taus.txt|<[OLEOBJEKT.D]>|A\n"
                "Variable\tOLEOBJEKT(D)=\n"
                "DateiSchreiben\taus.txt|<[OLEOBJEKT.D.Count]>|A\n");
    const RunResult r = runOrbek(dir, "dict", "5\n5\n");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // Traced: Item Birne gives gelb, and Count is 2 after two Adds. Exists apfel is Falsch under
    // the starting compare mode, but after RemoveAll and CompareMode=1 it finds Öl as öL. The
    // FileSystemObject offered under d leaves D in place, so Count stays 1.
    EXPECT_EQ(lines(dir.file("aus.txt")),
              (std::vector<std::string>{"gelb", "2", "Falsch", "1", "Wahr;1", "1", "<>", "<>"}));
    // Reading a released name fails like any other read.
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    // The read after the release is the only failure in the run.
    EXPECT_TRUE(has(r.dialogs[0], "Auf Element COUNT konnte nicht zugegriffen werden"))
        << r.dialogs[0];
    // Line numbers count from the first line after the two header lines, so the last Count read,
    // the sixteenth script line, reports as Zeile 16.
    EXPECT_TRUE(has(r.dialogs[0], "\"title\":\"Fehler bei OLEObjekt D in Zeile 16\""))
        << r.dialogs[0];
}

TEST(OleObjectsE2E, FailedReadsCallsAndInnerObjectsAreReported) {
    TempDir dir;
    std::string longPath = "OLEOBJEKT.F";
    for (int i = 0; i < 1000; ++i) longPath += ".Drives";
    writeScript(dir.file("fehler.ob3"),
                "^Fehler\n°1.3\n"
                "Variable\tOLEOBJEKT(F)=Scripting.FileSystemObject\n"
                "Variable\ta=[OLEOBJEKT.F.Laufwerke.Count]\n"
                "Variable\tb=[OLEOBJEKT.F.Unbekannt]\n"
                "Variable\tOLEOBJEKT.F.Drives.Anzahl=3\n"
                "Variable\tc=[OLEOBJEKT.F.GetFile C:\\fehlt.txt]\n"
                "Variable\td=[" +
                    longPath +
                    "]\n"
                    // More than three arguments: nothing is called, nothing reported.
                    "Variable\te=<[OLEOBJEKT.F.BuildPath a,b,c,d]>\n"
                    "DateiSchreiben\taus.txt|<[a][b][c][d]>[e]|A\n");
    const RunResult r = runOrbek(dir, "fehler", "5\n5\n5\n5\n5\n");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(lines(dir.file("aus.txt")), (std::vector<std::string>{"<><>"}));
    ASSERT_EQ(r.dialogs.size(), 5u) << r.log;
    // Each row pairs a message fragment with its title. A failing inner object is titled "Fehler
    // OLEObjekt" without the item's name, while direct reads and calls name F. The \\r\\n is the
    // line break as it appears escaped in the dialog record.
    const char* expected[][2] = {
        {"Inneres Objekt LAUFWERKE ungültig\\r\\nObjekt unterstützt diese Eigenschaft oder "
         "Methode nicht",
         "Fehler OLEObjekt in Zeile 2"},
        {"Auf Element UNBEKANNT konnte nicht zugegriffen werden",
         "Fehler bei OLEObjekt F in Zeile 3"},
        {"Aufruf von ANZAHL fehlgeschlagen", "Fehler bei OLEObjekt F in Zeile 4"},
        {"Auf Element GETFILE konnte nicht zugegriffen werden",
         "Fehler bei OLEObjekt F in Zeile 5"},
        {"Inneres Objekt DRIVES ungültig", "Fehler OLEObjekt in Zeile 6"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_TRUE(has(r.dialogs[i], expected[i][0])) << r.dialogs[i];
        EXPECT_TRUE(has(r.dialogs[i], std::string("\"title\":\"") + expected[i][1] + "\""))
            << r.dialogs[i];
        EXPECT_TRUE(has(r.dialogs[i], "\"icon\":\"warning\"")) << r.dialogs[i];
    }
}

TEST(OleObjectsE2E, UnknownProgIdsAndRunningInstances) {
    TempDir dir;
    writeScript(dir.file("get.ob3"),
                "^Get\n°1.3\n"
                "Variable\tOLEOBJEKT(Xl)=Excel.Application\n"
                "Variable\tOLEOBJEKT.Word.GET!=Word.Application\n"
                "Variable\tOLEOBJEKT.Dict.GET!=Scripting.Dictionary\n"
                "Variable\tOLEOBJEKT.Sh.GET!=WScript.Shell\n"
                "Variable\tOLEOBJEKT.Sh2.GET!=wscript.shell.1\n"
                // Both names hold the one shared instance: a change through one shows in the other.
                "Variable\tOLEOBJEKT.Sh.CurrentDirectory=" +
                    dir.path() +
                    "/unter\n"
                    "DateiSchreiben\t" +
                    dir.path() +
                    "/aus.txt|[OLEOBJEKT.Sh2.CurrentDirectory]|A\n"
                    "Variable\tOLEOBJEKT.Sh.GET!=\n"
                    "DateiSchreiben\t" +
                    dir.path() + "/aus.txt|<[OLEOBJEKT.Sh2.CurrentDirectory]>|A\n");
    ::mkdir(dir.file("unter").c_str(), 0777);
    // The unter folder is made before the run, so the CurrentDirectory write has an existing
    // target.
    const RunResult r = runOrbek(dir, "get", "5\n5\n5\n");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // The second line still shows the path after Sh's GET! name was emptied, so releasing one name
    // leaves the instance held by Sh2.
    EXPECT_EQ(lines(dir.file("aus.txt")),
              (std::vector<std::string>{dir.path() + "/unter", "<" + dir.path() + "/unter>"}));
    ASSERT_EQ(r.dialogs.size(), 3u) << r.log;
    const char* ids[] = {"Excel.Application", "Word.Application", "Scripting.Dictionary"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(has(r.dialogs[i], std::string("Objekt ") + ids[i] +
                                          " konnte nicht erstellt werden\\r\\nObjekterstellung "
                                          "durch ActiveX-Komponente nicht möglich"))
            << r.dialogs[i];
        EXPECT_TRUE(has(r.dialogs[i], "\"title\":\"Fehler bei OLEObjekt in Zeile " +
                                          std::to_string(i + 1) + "\""))
            << r.dialogs[i];
    }
}

TEST(OleObjectsE2E, FileSystemObjectOnTheDriveTable) {
    TempDir dir;
    writeScript(
        dir.file("fso.ob3"),
        "^Fso\n°1.3\n"
        "Variable\tOLEOBJEKT(FSO)=Scripting.FileSystemObject\n"
        "DateiSchreiben\taus.txt|[OLEOBJEKT.FSO.CreateFolder C:\\Daten]|A\n"
        "DateiSchreiben\tC:\\daten\\Liste.txt|eins|A\n"
        "DateiSchreiben\taus.txt|[OLEOBJEKT.FSO.FileExists C:\\DATEN\\liste.TXT]|A\n"
        "DateiSchreiben\taus.txt|[OLEOBJEKT.FSO.GetFile C:\\DATEN\\liste.TXT]|A\n"
        "DateiSchreiben\taus.txt|[OLEOBJEKT.FSO.CopyFile C:\\Daten\\Liste.txt,C:\\Kopie.txt]|A\n"
        "DateiSchreiben\taus.txt|[OLEOBJEKT.FSO.Drives.Count];[OLEOBJEKT.FSO.Drives.Item c]|A\n"
        "DateiSchreiben\taus.txt|[OLEOBJEKT.FSO.GetBaseName C:\\Daten\\Liste.txt]|A\n"
        "Variable\tOLEOBJEKT.FSO.DeleteFolder=C:\\Daten\n"
        "DateiSchreiben\taus.txt|[OLEOBJEKT.FSO.FolderExists C:\\Daten]|A\n");
    const RunResult r = runOrbek(dir, "fso", "5\n");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    // Traced: CreateFolder returns the new folder's path, and FileExists matches regardless of
    // case. GetFile keeps the folder as typed but the file name as stored. CopyFile returns "",
    // Drives gives 2 and C:, GetBaseName gives Liste, and after DeleteFolder the folder is gone:
    // Falsch.
    EXPECT_EQ(lines(dir.file("aus.txt")),
              (std::vector<std::string>{"C:\\Daten", "Wahr", "C:\\DATEN\\Liste.txt", "",
                                        "2;C:", "Liste", "Falsch"}));
    // Drive C: lives under .xdg/orbek/c in the temporary folder. The copy keeps the CR LF that
    // DateiSchreiben wrote.
    EXPECT_EQ(readFile(dir.path() + "/.xdg/orbek/c/Kopie.txt"), "eins\r\n");
}

TEST(OleObjectsE2E, ShellRunsProgramsReadsTheRegistryAndAsks) {
    TempDir dir;
    const std::string user = [] {
        // The account name for the current uid, or "" when there is no entry. The Network object's
        // UserName must match it.
        const passwd* pw = ::getpwuid(::getuid());
        return std::string(pw ? pw->pw_name : "");
    }();
    writeScript(dir.file("shell.ob3"),
                "^Shell\n°1.3\n"
                "Variable\tOLEOBJEKT(Sh)=WScript.Shell\n"
                "Variable\tOLEOBJEKT(Net)=WScript.Network\n"
                "DateiSchreiben\taus.txt|[OLEOBJEKT.Sh.Run " +
                    bin("orbek_print_args") +
                    " \"zwei Worte\" $(id),0,Wahr]|A\n"
                    "DateiSchreiben\taus.txt|[OLEOBJEKT.Sh.ExpandEnvironmentStrings "
                    "<%ORBEK_OLE%>]|A\n"
                    "DateiSchreiben\taus.txt|[OLEOBJEKT.Sh.Environment.Item ORBEK_OLE]|A\n"
                    "Variable\tx=[OLEOBJEKT.Sh.RegWrite HKCU\\Software\\Orbek\\Test,Grüße]\n"
                    "DateiSchreiben\taus.txt|[OLEOBJEKT.Sh.RegRead HKCU\\Software\\Orbek\\Test]|A\n"
                    // A read passes at most three arguments: Popup without its type.
                    "DateiSchreiben\taus.txt|[OLEOBJEKT.Sh.Popup Weiter?,0,Frage]|A\n"
                    "DateiSchreiben\taus.txt|<[OLEOBJEKT.Sh.Popup Weiter?,0,Frage,36]>|A\n"
                    "DateiSchreiben\taus.txt|[OLEOBJEKT.Net.UserName]|A\n");
    // The helper takes its output file and exit code from the environment. Run is given Wahr and
    // returns that code, so the first expected line is "3". The input "1" answers the Popup.
    const RunResult r = runOrbekWith(
        dir, "shell", "1\n",
        "ORBEK_OLE=wert ORBEK_ARGS_OUT=" + dir.file("args.txt") + " ORBEK_ARGS_EXIT=3", "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // Traced: Run gives 3, and ExpandEnvironmentStrings and Environment.Item both give wert.
    // RegRead returns the written text in cp's form. The three-argument Popup returns the answer
    // 1, and the four-argument one is not called: "<>".
    EXPECT_EQ(lines(dir.file("aus.txt")),
              (std::vector<std::string>{"3", "<wert>", "wert", cp("Grüße"), "1", "<>", user}));
    // The helper writes its folder and then one argument per line. The quoted words arrive as one
    // argument, and $(id) arrives as written.
    EXPECT_EQ(readFile(dir.file("args.txt")), "cwd=" + dir.path() + "\nzwei Worte\n$(id)\n");
    // The registry store holds the value where the runtime's own registry commands find it.
    EXPECT_NE(readFile(dir.path() + "/.xdg/orbek/registry/HKEY_CURRENT_USER.reg").find("\"Test\""),
              std::string::npos);
    // The one dialog is the Popup: titled Frage, with only an OK button because its type was not
    // passed.
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_TRUE(has(r.dialogs[0], "\"title\":\"Frage\"")) << r.dialogs[0];
    EXPECT_TRUE(has(r.dialogs[0], "\"buttons\":\"ok\"")) << r.dialogs[0];
}

// Exec's object has no default member, so a read gives ""; the program runs all the same.
TEST(OleObjectsE2E, ShellExecStartsTheProgramWithPipes) {
    TempDir dir;
    writeScript(dir.file("exec.ob3"),
                "^Exec\n°1.3\n"
                "Variable\tOLEOBJEKT(Sh)=WScript.Shell\n"
                "DateiSchreiben\taus.txt|<[OLEOBJEKT.Sh.Exec " +
                    bin("orbek_print_args") +
                    " \"zwei Worte\"]>|A\n"
                    "DateiSchreiben\taus.txt|<[OLEOBJEKT.Sh.Exec /gibt/es/nicht]>|A\n");
    const RunResult r =
        runOrbekWith(dir, "exec", "5\n", "ORBEK_ARGS_OUT=" + dir.file("args.txt"), "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(lines(dir.file("aus.txt")), (std::vector<std::string>{"<>", "<>"}));
    // Exec does not wait for the program. This polls the helper's file for up to 50 × 100 ms.
    for (int i = 0; i < 50 && readFile(dir.file("args.txt")).empty(); ++i) ::usleep(100000);
    EXPECT_EQ(readFile(dir.file("args.txt")), "cwd=" + dir.path() + "\nzwei Worte\n");
    // The single failure is the second Exec, whose program does not exist.
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_TRUE(has(r.dialogs[0], "Auf Element EXEC konnte nicht zugegriffen werden"))
        << r.dialogs[0];
}

TEST(OleObjectsE2E, ShellApplicationFoldersDialogAndExecute) {
    TempDir dir;
    writeScript(dir.file("sa.ob3"),
                "^Sa\n°1.3\n"
                "Variable\tOLEOBJEKT.SA.GET!=Shell.Application\n"
                "DateiSchreiben\taus.txt|[OLEOBJEKT.SA.NameSpace C:\\Daten]|A\n"
                "DateiSchreiben\taus.txt|<[OLEOBJEKT.SA.NameSpace C:\\Fehlt]>|A\n"
                "DateiSchreiben\taus.txt|[OLEOBJEKT.SA.BrowseForFolder 0,Ordner wählen,0]|A\n"
                "DateiSchreiben\taus.txt|<[OLEOBJEKT.SA.BrowseForFolder 0,Ordner wählen,0]>|A\n"
                "Variable\tOLEOBJEKT.SA.ShellExecute=" +
                    bin("orbek_print_args") + "\n");
    // Builds the drive table down to C:\Daten before the run, so NameSpace finds that folder and
    // not C:\Fehlt.
    for (const char* f : {"/.xdg", "/.xdg/orbek", "/.xdg/orbek/c", "/.xdg/orbek/c/Daten"})
        ::mkdir((dir.path() + f).c_str(), 0777);
    // The two input lines answer the two folder dialogs. The expected lines show the first one
    // choosing C:\Daten and the second one giving nothing.
    const RunResult r =
        runOrbekWith(dir, "sa", "1\tC:\\Daten\n2\n", "ORBEK_ARGS_OUT=" + dir.file("args.txt"), "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // NameSpace and the chosen folder both read as the folder's name, Daten. A missing folder or
    // an empty choice reads as "".
    EXPECT_EQ(lines(dir.file("aus.txt")), (std::vector<std::string>{"Daten", "<>", "Daten", "<>"}));
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_TRUE(has(r.dialogs[0], "\"title\":\"Ordner wählen\"")) << r.dialogs[0];
    // The started program runs on its own; give it a moment to write its file.
    for (int i = 0; i < 50 && readFile(dir.file("args.txt")).empty(); ++i) ::usleep(100000);
    // ShellExecute passes no arguments, so the helper writes only its working folder.
    EXPECT_EQ(readFile(dir.file("args.txt")), "cwd=" + dir.path() + "\n");
}

TEST(OleObjectsE2E, ShellSendKeysTypesIntoTheFocusedField) {
    TempDir dir;
    writeScript(dir.file("keys.ob3"),
                "^Tasten\n°1.3\n"
                "Fenster\tTest|G'Haupt' X'0' Y'0' W'120' H'80'\n"
                "Element\t|T I'Name' X'10' Y'10' W'60' H'8'\n"
                "Mauszeiger\tAS X'15' Y'12' T'1'\n"
                "Variable\tOLEOBJEKT(Sh)=WScript.Shell\n"
                "Variable\tOLEOBJEKT.Sh.SendKeys=ab+c\n"
                // An unclosed brace is refused whole: nothing is typed, the call fails.
                "Variable\tOLEOBJEKT.Sh.SendKeys={ENTER\n"
                "Meldung\t[Anzeige.Element(Name)]|IN\nAbbruch\tC\n");
    const RunResult r = runOrbek(dir, "keys", "5\n1\n");
    // The first dialog is the refused SendKeys. The second is the message showing the field's
    // text.
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_TRUE(has(r.dialogs[0], "Aufruf von SENDKEYS fehlgeschlagen")) << r.dialogs[0];
    // "ab+c" arrives as "abC": the plus shifts the key after it. The refused "{ENTER" added
    // nothing.
    EXPECT_TRUE(has(r.dialogs[1], "\"text\":\"abC\"")) << r.dialogs[1];
}

}  // namespace
}  // namespace orbek::test
