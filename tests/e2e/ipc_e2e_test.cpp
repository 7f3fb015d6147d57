// End to end: the serial port against a pseudo-terminal device, WMI queries, and DDE between
// two running scripts, gdbus and `orbek --dde` on a private session bus.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "e2e/e2e_support.h"
#include "support/fake_serial_device.h"
#include "support/xvfb_display.h"

namespace orbek::test {
namespace {

// The text ends where the next field begins at "," so a lone double quote inside it is kept; JSON
// escapes stay as written, as the serial test's "GERAET 7\\r\\nOK" shows.
std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find("\",\"", from) - from);
}

// Gives the text of every entry of a dialog log in the order written, one JSON object per line;
// blank lines are skipped.
std::vector<std::string> textsOf(const std::string& logFile) {
    std::vector<std::string> out;
    std::istringstream in(readFile(logFile));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(textOf(line));
    return out;
}

// COM2 is the fake device that answers "ID?\r\n" with "GERAET 7\r\nOK", COM7 a path that does not
// exist. The four boxes are the reply, the empty result of a read that only waits, the open
// failure of COM7 and the line after it.
TEST(SerialE2E, RoundTripTimeOutAndMissingPort) {
    TempDir dir;
    FakeSerialDevice device(std::map<std::string, std::string>{{"ID?\r\n", "GERAET 7\r\nOK"}});
    ScopedEnv env;
    env.set("ORBEK_COM2", device.portPath());
    env.set("ORBEK_COM7", dir.file("kein-port"));
    writeScript(dir.file("seriell.ob3"),
                "^Seriell\nSeriell\tWert=C'2'B'9600,E,7,1'T'ID?'R W'OK'O'5'\n"
                "Meldung\t[Wert]|IN\n"
                "Seriell\tStill=C'2'T'x'E O'0,5'\nMeldung\tleer:[Still].|IN\n"
                "Seriell\tY=C'7'E\nMeldung\tweiter|IN\nSeriell\t=C'2'M T'ATH'R\n");
    RunResult r = runOrbek(dir, "seriell", "1\n1\n5\n1\n");  // Ignore the open failure
    ASSERT_EQ(r.dialogs.size(), 4u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "GERAET 7\\r\\nOK");
    // The second exchange sends x and gets nothing within its time, so [Still] is empty between
    // the colon and the dot.
    EXPECT_EQ(textOf(r.dialogs[1]), "leer:.");
    EXPECT_NE(r.dialogs[2].find("ffnen vom COM7:"), std::string::npos) << r.dialogs[2];
    EXPECT_EQ(textOf(r.dialogs[3]), "weiter");
    // 14 bytes: "ID?\r\n" is 5, "x" 1, "+++" 3 and "ATH\r\n" 5; the x went out without a line end.
    EXPECT_EQ(device.receivedAtLeast(14), "ID?\r\nx+++ATH\r\n");  // the modem escape first
    // A pseudo-terminal keeps 8 bits without parity; the rate and the parity check stick.
    const termios t = device.settingsAtRequest();
    EXPECT_TRUE(t.c_iflag & INPCK);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
}

// Gives the number after MemTotal:, which /proc/meminfo states in kB, or "?" when that key is
// never read, so the comparison then fails with a visible value.
std::string memTotalKb() {
    std::ifstream in("/proc/meminfo");
    std::string key, kb;
    while (in >> key >> kb)
        if (key == "MemTotal:") return kb;
    return "?";
}

// Each of the six boxes is compared with what Linux reports directly. The first query must find
// exactly this run, whose command line names the wmi script, and give its executable's path.
TEST(WmiE2E, QueriesOverProcessesDisksAndClasses) {
    TempDir dir;
    writeScript(
        dir.file("wmi.ob3"),
        "^WMI\n"
        "Meldung\t[WMI.ABFRAGE(SELECT * FROM Win32_Process WHERE Name = 'orbek' AND "
        "CommandLine LIKE '%wmi%')] [WMI.ELEMENT(1).NAME] [WMI.ELEMENT(1).ExecutablePath]|IN\n"
        "Meldung\t[WMI.WERT(Win32_OperatingSystem.TotalVisibleMemorySize)]|IN\n"
        "Meldung\t[WMI.ABFRAGE(Select Size from Win32_LogicalDisk where DeviceID='Z:')] "
        "[WMI.ELEMENT(1).SIZE]|IN\n"
        "Meldung\t[WMI.EIGENSCHAFTEN Win32_BIOS] [WMI.ELEMENT(1)] [WMI.ELEMENT(1).CIMTYPE]|IN\n"
        "Meldung\t[WMI.ABFRAGE(SELECT * FROM)] [WMI.ANZAHL] [WMI.COMPUTER anderswo]|IN\n"
        "Meldung\t[WMI.INITIALISIERUNG winmgmts:\\\\.\\root\\cimv2] [WMI.KLASSEN] "
        "[WMI.ELEMENT(3).KLASSENNAME] "
        "[WMI.WERT(Win32_ComputerSystem.NumberOfLogicalProcessors)]|IN\n");
    RunResult r = runOrbek(dir, "wmi");
    ASSERT_EQ(r.dialogs.size(), 6u) << r.log;
    char real[4096];
    // ExecutablePath is compared with the resolved path, with links and relative parts removed
    // from the name orbekExe gives.
    ASSERT_NE(::realpath(orbekExe().c_str(), real), nullptr);
    EXPECT_EQ(textOf(r.dialogs[0]), std::string("1 orbek ") + real);
    EXPECT_EQ(textOf(r.dialogs[1]), memTotalKb());
    struct statvfs fs {};
    ASSERT_EQ(::statvfs("/", &fs), 0);
    // Drive Z: stands for the root file system here: its size is blocks times fragment size,
    // multiplied in long long so a large disk does not overflow.
    EXPECT_EQ(textOf(r.dialogs[2]), "1 " + std::to_string(static_cast<long long>(fs.f_blocks) *
                                                          static_cast<long long>(fs.f_frsize)));
    // Win32_BIOS lists 7 properties, the first one Manufacturer.
    EXPECT_EQ(textOf(r.dialogs[3]), "7 Manufacturer 8");
    // A query without a class and an unknown computer both give 0, and so does the count after the
    // failed query.
    EXPECT_EQ(textOf(r.dialogs[4]), "0 0 0");
    // The initialisation gives 1, the class list holds 11 classes with Win32_Processor third, and
    // the processor count matches the online processors.
    EXPECT_EQ(textOf(r.dialogs[5]),
              "1 11 Win32_Processor " + std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)));
}

// Runs a shell script inside a private session bus and returns its exit code.
int inPrivateBus(const TempDir& dir, const std::string& script) {
    // The script runs in the temporary directory with DISPLAY, WAYLAND_DISPLAY and the session bus
    // address removed, so dbus-run-session gives it a bus of its own and no desktop is reached;
    // all its output goes to bus.out, which the tests print on failure.
    writeFile(dir.file("bus.sh"), script);
    const std::string cmd = "cd '" + dir.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                            "-u DBUS_SESSION_BUS_ADDRESS dbus-run-session -- sh ./bus.sh " + ">'" +
                            dir.file("bus.out") + "' 2>&1";
    // The value is std::system's wait status, which is 0 only when the shell ended with code 0;
    // the callers only compare it with 0.
    return std::system(cmd.c_str());
}

TEST(DdeE2E, TwoRuntimesGdbusAndTheShellClient) {
    if (std::system("command -v dbus-run-session >/dev/null && command -v gdbus >/dev/null") != 0)
        GTEST_SKIP() << "dbus-run-session or gdbus missing (scripts/install-deps.sh installs them)";
    TempDir dir;
    writeScript(dir.file("server.ob3"),
                "^Server\nVariable\tDDENAME=Dienst\nVariable\tZähler=7\n"
                "Meldung\tThema:[DDENAME]|IN\nVariable\tDDE=selbst\nWarten\tE\n"
                "Marke\tStart\nMeldung\tStart gerufen|IN\nZurueck\n"
                "Marke\tDDE_Befehl\nMeldung\tBefehl:[DDE]|IN\nZurueck\n"
                "Marke\tDDE_Text\nMeldung\tText:[DDE]|IN\nZurueck\n"
                "Marke\tDDE_Ende\nMeldung\tEnde|IN\nZurueck\n"
                "Marke\tProgramm_Abbruch\nMeldung\tAbbruch|IN\nZurueck\n");
    writeScript(dir.file("client.ob3"),
                "^Client\n"
                "DDE\tvariable Zähler|X'orbek'T'Dienst'E\n"
                "DDE\t|X'orbek'T'Dienst'I'L_DDE'R\nMeldung\tWert:[DDE]|IN\n"
                "DDE\taufruf Start|X'orbek'T'Dienst'E\n"
                "DDE\tHallo vom Client|X'orbek'T'Dienst'I'L_DDE'P\n"
                "DDE\tvariable [Zähler]|X'orbek'T'Dienst'E\nMeldung\tnach Verweigerung|IN\n"
                "DDE\tx|X'orbek'T'Niemand'E\nMeldung\tnach Niemand|IN\n");
    // Five answers for the client's five boxes; the two 5s let it go on after each DDE error.
    writeFile(dir.file("client.answers"), "1\n5\n1\n5\n1\n");
    const std::string exe = orbekExe();
    const std::string common = "ORBEK_HEADLESS=1 XDG_DATA_HOME='" + dir.path() + "/.xdg' ";
    // The service name holds application and topic in capitals, so orbek Dienst and ORBEK dienst
    // reach the same server.
    const std::string name = "org.orbek.Dde.AORBEK.TDIENST";
    const std::string path = "/org/orbek/Dde/AORBEK/TDIENST";
    // The server starts in the background and its bus name is polled for at most 1200 × 0.05 s =
    // 60 s. Then come the client, a gdbus Execute, and the shell client's poke, execute and
    // request; the request to topic Niemand must fail, and execute BEENDEN ends the server, whose
    // exit status goes to server.rc. Exit codes 3 to 9 tell which step failed.
    const std::string script =
        "set -u\n" + common + "ORBEK_DIALOG_LOG=server.log '" + exe +
        "' server &\n"
        "server=$!\n"
        "i=0; until gdbus call --session --dest org.freedesktop.DBus --object-path "
        "/org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner " +
        name + " | grep -q true; do i=$((i+1)); [ $i -gt 1200 ] && exit 3; sleep 0.05; done\n" +
        common + "ORBEK_DIALOG_LOG=client.log ORBEK_ANSWERS=client.answers '" + exe +
        "' client\n"
        "gdbus call --session --dest " +
        name + " --object-path " + path +
        " --method org.orbek.Dde1.Execute 'Hallo Welt' >gdbus.out || exit 4\n"
        "'" +
        exe +
        "' --dde orbek Dienst poke 'per Shell' || exit 5\n"
        "'" +
        exe +
        "' --dde ORBEK dienst execute 'variable Zähler' || exit 6\n"
        "'" +
        exe +
        "' --dde orbek Dienst request >request.out || exit 7\n"
        "'" +
        exe +
        "' --dde orbek Niemand request 2>niemand.err && exit 8\n"
        "'" +
        exe +
        "' --dde orbek Dienst execute BEENDEN || exit 9\n"
        "wait $server; echo $? >server.rc\n";
    ASSERT_EQ(inPrivateBus(dir, script), 0) << readFile(dir.file("bus.out"));
    // The shell request prints the server's Zähler, 7.
    EXPECT_EQ(readFile(dir.file("request.out")), "7\n");
    EXPECT_NE(readFile(dir.file("niemand.err")).find("DDE-Fehler"), std::string::npos);
    EXPECT_EQ(readFile(dir.file("server.rc")), "0\n");

    // Five boxes: the requested value, the refused VARIABLE with the line after it, and the
    // unserved topic with the line after it.
    const std::vector<std::string> client = textsOf(dir.file("client.log"));
    ASSERT_EQ(client.size(), 5u) << readFile(dir.file("client.log"));
    EXPECT_EQ(client[0], "Wert:7");
    EXPECT_NE(client[1].find("DDE-Fehler"), std::string::npos);  // the refused VARIABLE
    EXPECT_EQ(client[2], "nach Verweigerung");
    EXPECT_NE(client[3].find("DDE-Fehler"), std::string::npos);  // nobody serves that topic
    EXPECT_EQ(client[4], "nach Niemand");

    // Each conversation ends with DDE_Ende; gdbus ends its own when it leaves the bus.
    const std::vector<std::string> server = textsOf(dir.file("server.log"));
    // Only the order is checked: the loop below matches these entries as a subsequence, so further
    // entries, such as more Ende, may come between them.
    const std::vector<std::string> inOrder = {"Thema:Dienst",
                                              "Text:selbst",
                                              "Ende",
                                              "Ende",
                                              "Start gerufen",
                                              "Ende",
                                              "Text:Hallo vom Client",
                                              "Ende",
                                              "Ende",
                                              "Befehl:Hallo Welt",
                                              "Text:per Shell",
                                              "Abbruch"};
    std::size_t next = 0;
    for (const std::string& t : server)
        if (next < inOrder.size() && t == inOrder[next]) ++next;
    EXPECT_EQ(next, inOrder.size()) << readFile(dir.file("server.log"));
    // At least nine Ende entries, more than the five in the list above.
    EXPECT_GE(std::count(server.begin(), server.end(), "Ende"), 9)
        << readFile(dir.file("server.log"));
    // Programm_Abbruch, run when BEENDEN ends the server, must have shown the last box.
    EXPECT_EQ(server.back(), "Abbruch");
}

}  // namespace
}  // namespace orbek::test

namespace orbek::test {
namespace {

// Two scripts and gdbus on a private session bus: the external message of one script reaches
// the other's routine, waited for and posted; numbered messages from another program reach
// Message_Empfang_<n>; the receiver's own external messages are ignored.
TEST(WindowMessagesE2E, ExternalAndNumberedMessagesBetweenProcesses) {
    if (std::system("command -v dbus-run-session >/dev/null && command -v gdbus >/dev/null") != 0)
        GTEST_SKIP() << "dbus-run-session or gdbus missing (scripts/install-deps.sh installs them)";
    TempDir dir;
    writeScript(dir.file("empfang.ob3"),
                "^Empfang\nWarten\tE\n"
                "Marke\tExterneMeldungEmpfangen\nMeldung\textern:[ExterneMeldung]|IN\n"
                "Variable\tEXTERNEMELDUNGP=99\nZurueck\n"
                "Marke\tMessage_Empfang_1024\n"
                "Meldung\tnummer:[Message.Nummer] [Message.wParam] [Message.lParam]|IN\n"
                "Abbruch\tC\n");
    writeScript(dir.file("wartend.ob3"),
                "^Wartend\nVariable\tEXTERNEMELDUNG=6*7\nMeldung\tgesendet|IN\n");
    writeScript(dir.file("gepostet.ob3"), "^Gepostet\nVariable\tEXTERNEMELDUNGP=5,4\n");
    const std::string exe = orbekExe();
    const std::string common = "ORBEK_HEADLESS=1 XDG_DATA_HOME='" + dir.path() + "/.xdg' ";
    // Deliver takes a message number, wParam and lParam; the -- before -4 keeps gdbus from reading
    // it as an option. $r is the receiver's process id, part of its bus name.
    const std::string deliver =
        "gdbus call --session --object-path /org/orbek/Messages "
        "--method org.orbek.Messages1.Deliver --dest org.orbek.Messages.P$r ";
    // A shell loop that waits until empfang.log contains the text, giving up with exit 9 after
    // 1200 rounds of 0.05 s.
    const auto seen = [](const std::string& text) {
        return "i=0; until grep -q '" + text +
               "' empfang.log 2>/dev/null; do i=$((i+1)); [ $i -gt 1200 ] && exit 9; "
               "sleep 0.05; done\n";
    };
    // Of the three deliveries, 49331 carries the receiver's own process id as wParam and 1025 has
    // no label; only 1024 with 3 and -4 reaches a routine, whose Abbruch ends the receiver.
    const std::string script =
        "set -u\n" + common + "ORBEK_DIALOG_LOG=empfang.log '" + exe +
        "' empfang &\n"
        "r=$!\n"
        "i=0; until gdbus call --session --dest org.freedesktop.DBus --object-path "
        "/org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner "
        "org.orbek.Messages.P$r | grep -q true; do i=$((i+1)); [ $i -gt 1200 ] && exit 3; "
        "sleep 0.05; done\n" +
        common + "ORBEK_DIALOG_LOG=sender.log '" + exe + "' wartend || exit 4\n" +
        // Each routine runs 20 ms after its message, and a later message replaces one that
        // waits: the next message goes once the routine has shown its box.
        // The pause lets the receiver go idle: a posted message from a script that ends at once
        // must still be taken (it was refused once its sender had left the bus).
        seen("extern:42") + "sleep 0.5\n" + common + "'" + exe + "' gepostet || exit 5\n" +
        seen("extern:5") + deliver + "49331 $r 77 || exit 6\n" + deliver +
        "1025 1 1 || exit 7\nsleep 0.3\n" + deliver +
        "1024 3 -- -4 || exit 8\n"
        "wait $r; echo $? >empfang.rc\n";
    ASSERT_EQ(inPrivateBus(dir, script), 0) << readFile(dir.file("bus.out"));
    // The 1024 routine ends with Abbruch C and still leaves exit code 0.
    EXPECT_EQ(readFile(dir.file("empfang.rc")), "0\n");
    EXPECT_EQ(textsOf(dir.file("sender.log")), std::vector<std::string>{"gesendet"});
    // 5.4 rounds to 5; the receiver's 99 to all others and the message with its own process id
    // in wParam do not come back to it; 1025 has no label.
    const std::vector<std::string> expected = {"extern:42", "extern:5", "nummer:1024 3 -4"};
    EXPECT_EQ(textsOf(dir.file("empfang.log")), expected) << readFile(dir.file("empfang.log"));
}

// FENSTER.MESSAGE to another script's window: both scripts register the same message name and
// get one number; the message goes through the receiver's endpoint to its Message_Empfang_ routine.
TEST(WindowMessagesE2E, MessageToTheWindowOfAnotherScript) {
    // The receiver needs a real window, so it runs on an Xvfb display with the xcb platform; the
    // test is skipped without one.
    if (std::system("command -v dbus-run-session >/dev/null && command -v gdbus >/dev/null") != 0)
        GTEST_SKIP() << "dbus-run-session or gdbus missing (scripts/install-deps.sh installs them)";
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    // A private runtime directory, mode 0700, is passed as XDG_RUNTIME_DIR to both scripts.
    ASSERT_EQ(::mkdir(dir.file("run").c_str(), 0700), 0);
    writeScript(dir.file("empfang.ob3"),
                "^Empfang\n°1.3\nFenster\tEmpfänger|G'E' W'50' H'30'\n"
                "DateiSchreiben\tn.txt|[MESSAGEANMELDEN Orbek-Test-Ping]|L\nWarten\tE\n"
                "Marke\tMessage_Empfang_49152\n"
                "DateiSchreiben\te.txt|[Message.Nummer] [Message.wParam] [Message.lParam]|L\n"
                "Abbruch\tC\n");
    // The sender registers the name in other letter case and still gets the receiver's number, and
    // Empf* picks the window titled Empfänger.
    writeScript(dir.file("sender.ob3"),
                "^Sender\n°1.3\nVariable\tn=[MESSAGEANMELDEN orbek-test-ping]\n"
                "Variable\tFENSTER.MESSAGE Empf*=[n],7,-9\n");
    const std::string exe = orbekExe();
    std::string common = "XDG_DATA_HOME='" + dir.path() + "/.xdg' XDG_RUNTIME_DIR='" +
                         dir.file("run") + "' DISPLAY=" + xvfb.name() + " ";
    // When sanitizer options are set they are passed on with strict_string_checks=0 added.
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        common += std::string("ASAN_OPTIONS='") + asan + ":strict_string_checks=0' ";
    // The sender starts only once n.txt is non-empty, so the number is registered, and the
    // receiver's bus name exists, then after a further 0.5 s.
    const std::string script =
        "set -u\n" + common + "ORBEK_HEADLESS=0 QT_QPA_PLATFORM=xcb '" + exe +
        "' empfang &\n"
        "r=$!\n"
        "i=0; until [ -s n.txt ] && gdbus call --session --dest org.freedesktop.DBus "
        "--object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner "
        "org.orbek.Messages.P$r | grep -q true; do i=$((i+1)); [ $i -gt 1200 ] && exit 3; "
        "sleep 0.05; done\nsleep 0.5\n" +
        common + "ORBEK_HEADLESS=1 '" + exe + "' sender || exit 4\n" +
        "wait $r; echo $? >empfang.rc\n";
    ASSERT_EQ(inPrivateBus(dir, script), 0) << readFile(dir.file("bus.out"));
    EXPECT_EQ(readFile(dir.file("empfang.rc")), "0\n");
    // The number comes with the CR LF that L mode adds; 49152 is also the number in the receiver's
    // Message_Empfang_ label.
    EXPECT_EQ(readFile(dir.file("n.txt")), "49152\r\n");
    EXPECT_EQ(readFile(dir.file("e.txt")), "49152 7 -9\r\n") << readFile(dir.file("bus.out"));
}

}  // namespace
}  // namespace orbek::test
