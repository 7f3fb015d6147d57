// DDE: the server commands, the data item, DDE and DDENAME, and the command DDE against a
// recorded conversation.
#include "sys/dde.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/test_support.h"
#include "sys/ipc_state.h"

namespace orbek {
namespace {

using test::cp;

// A script that waits for events, with routines that leave traces in variables.
const char* const kServer =
    "Variable\tZähler=42\nWarten\tE\n"
    "Marke\tStart\nVariable\tlauf=[lauf]S\nZurueck\n"
    "Marke\tDDE_Befehl\nVariable\tbefehl=[DDE]\nZurueck\n"
    "Marke\tDDE_Text\nVariable\ttexte=[texte]<[DDE]>\nVariable\titem=[DDENAME]\nZurueck\n"
    "Marke\tDDE_Ende\nVariable\tenden=[enden]E\nZurueck\n"
    "Marke\tProgramm_Abbruch\nVariable\tabbruch=1\nZurueck\n";

// Loads kServer and runs it until it waits for events, so the DDE calls below find the routines
// ready.
struct Served {
    test::RuntimeFixture f;
    Served() {
        f.load(kServer);
        f.run();
    }
    Runtime& rt() { return *f.rt; }
    // Names are converted to cp1252 first, the form the script's variables are stored in.
    std::string var(const char* name) { return f.rt->vars.GetVar(cp(name)); }
};

TEST(DdeServer, Commands) {
    struct Case {
        const char* command;
        DdeAnswer answer;
        const char* variable;  // a variable set by the routine that ran
        const char* value;
        const char* item;  // the data item afterwards
    } cases[] = {
        {"aufruf Start", DdeAnswer::Accepted, "lauf", "S", "vorher"},
        {"AUFRUF   Start  ", DdeAnswer::Accepted, "lauf", "S", "vorher"},
        {"Hallo Welt", DdeAnswer::Accepted, "befehl", "Hallo Welt", "vorher"},
        {"Aufrufen Start", DdeAnswer::Accepted, "befehl", "Aufrufen Start", "vorher"},
        {"variable Zähler", DdeAnswer::Accepted, "lauf", "", "42"},
        {"VARIABLE zähler", DdeAnswer::Accepted, "lauf", "", "42"},
        {"variable Unbekannt", DdeAnswer::Accepted, "lauf", "", ""},
        // Outside text never reaches the substitution: brackets, groups, blanks are refused.
        {"variable [Zähler]", DdeAnswer::Refused, "lauf", "", "vorher"},
        {"variable Zähler]+[TEMPDATEI", DdeAnswer::Refused, "lauf", "", "vorher"},
        {"variable DATEI.GROESSE x", DdeAnswer::Refused, "lauf", "", "vorher"},
        {"variable %PATH%", DdeAnswer::Refused, "lauf", "", "vorher"},
        {"variable", DdeAnswer::Refused, "lauf", "", "vorher"},
    };
    // A fresh server for each case, so traces left by one command cannot show up in the next.
    for (const Case& c : cases) {
        Served s;
        // The preset shows which cases change the item: only the variable commands replace it, and
        // an unknown variable empties it.
        s.rt().ipc->dde.itemText = "vorher";
        // Starts true to prove that ddeServeExecute clears it for every command except the end
        // command.
        bool end = true;
        // Matching is case-insensitive and ignores extra blanks. Text that is no known command,
        // including "Aufrufen Start", goes to DDE_Befehl.
        EXPECT_EQ(ddeServeExecute(s.rt(), cp(c.command), end), c.answer) << c.command;
        EXPECT_FALSE(end) << c.command;
        EXPECT_EQ(s.var(c.variable), cp(c.value)) << c.command;
        EXPECT_EQ(s.rt().ipc->dde.itemText, cp(c.item)) << c.command;
        // The received text is kept for every command, accepted or refused.
        EXPECT_EQ(s.rt().ipc->dde.receivedText, cp(c.command)) << c.command;
        std::string data;
        // The item name matches without regard to case; "l_dde" reads the served item.
        EXPECT_TRUE(ddeServeRequest(s.rt(), "l_dde", data));
        EXPECT_EQ(data, cp(c.item));
        EXPECT_EQ(s.var("texte"), "") << c.command;  // the runtime's own change is no event
    }
}

// The end command only sets `end`; ddeEndProgram then runs Programm_Abbruch and ends the program.
TEST(DdeServer, EndCommandEndsWithTheEndRoutine) {
    Served s;
    bool end = false;
    EXPECT_EQ(ddeServeExecute(s.rt(), "beenden", end), DdeAnswer::Accepted);
    EXPECT_TRUE(end);
    EXPECT_FALSE(s.rt().programEnded);  // the bus layer answers before the end
    ddeEndProgram(s.rt());
    EXPECT_TRUE(s.rt().programEnded);
    // The end reason this path records.
    EXPECT_EQ(s.rt().EndReason, 8);
    EXPECT_EQ(s.var("abbruch"), "1");
}

TEST(DdeServer, PokesAssignmentsAndClose) {
    Served s;
    // Only the served item accepts a poke. Other names are refused, and requests for them fail
    // too.
    EXPECT_TRUE(ddeServePoke(s.rt(), "L_DDE", "eins"));
    EXPECT_FALSE(ddeServePoke(s.rt(), "Anderes", "zwei"));
    std::string data = "x";
    EXPECT_FALSE(ddeServeRequest(s.rt(), "Anderes", data));
    // The poke ran DDE_Text, which saw the poked text as [DDE].
    EXPECT_EQ(s.var("texte"), "<eins>");
    EXPECT_EQ(s.rt().ipc->dde.itemText, "");  // emptied after each received text
    ddeServeClosed(s.rt());
    EXPECT_EQ(s.var("enden"), "E");
    // The assignment DDE = V goes the same way; DDENAME names the served topic.
    int changes = 0;
    // Counts the calls made when the served topic changes.
    s.rt().ipc->dde.topicChanged = [&](Runtime&) { ++changes; };
    // load replaces the program, but the variables from the first run stay, so texte is reset
    // first by this listing's own output.
    s.f.load(
        "Variable\tDDE=abc\nVariable\tDDENAME=Dienst\nVariable\tname=[DDENAME]\n"
        "Variable\tgelesen=[DDE]\nWarten\tE\n"
        "Marke\tDDE_Text\nVariable\ttexte=[texte]<[DDE]>\nZurueck\n");
    s.f.run();
    EXPECT_EQ(s.var("texte"), "<abc>");
    EXPECT_EQ(s.var("gelesen"), "abc");
    EXPECT_EQ(s.var("name"), "Dienst");
    EXPECT_EQ(s.rt().ipc->dde.linkTopic, "Dienst");
    // A single DDENAME assignment gives exactly one topic change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s.rt().ipc->dde.itemText, "");
}

TEST(DdeServer, PlainVariableNames) {
    for (const char* ok : {"x", "Zähler", "a_1", "ÄÖÜß", "Straße2"})
        EXPECT_TRUE(isPlainVariableName(cp(ok))) << ok;
    for (const char* bad : {"", "a b", "a.b", "[a]", "a$", "%a%", "a(1)", "a×b", "a-b"})
        EXPECT_FALSE(isPlainVariableName(cp(bad))) << bad;
}

// A conversation that records what it is asked and answers from its settings.
struct Recorded {
    // Every call a conversation receives, in order, as text the test compares.
    std::vector<std::string> calls;
    bool refuseOpen = false, refuseExecute = false;
    std::string requestAnswer = "Antwort";
};

class RecordedConversation : public DdeConversation {
  public:
    explicit RecordedConversation(Recorded& r) : r_(r) {}
    // refuseExecute makes each execute fail with ETIMEDOUT while still being recorded.
    bool execute(const std::string& c, int timeoutMs, int& error) override {
        r_.calls.push_back("execute " + c + " " + std::to_string(timeoutMs));
        if (r_.refuseExecute) error = ETIMEDOUT;
        return !r_.refuseExecute;
    }
    bool request(const std::string& item, std::string& data, int, int&) override {
        r_.calls.push_back("request " + item);
        data = r_.requestAnswer;
        return true;
    }
    bool poke(const std::string& item, const std::string& data, int, int&) override {
        r_.calls.push_back("poke " + item + " " + data);
        return true;
    }
    void terminate() override { r_.calls.push_back("terminate"); }

  private:
    Recorded& r_;
};

// Options run left to right. K before E sends the command in brackets; after E it changes nothing.
// A failed open stops the line before any later option.
TEST(DdeClient, OptionsInTheOrderWritten) {
    struct Case {
        const char* line;
        std::vector<std::string> calls;
        bool error;  // "DDE-Fehler" shown
    } cases[] = {
        {"DDE\tWert|X'Prog'T'Thema'I'Feld'P",
         {"open Prog|Thema", "poke Feld Wert", "terminate"},
         false},
        {"DDE\tOpen|X'Prog'T'System'KE",
         {"open Prog|System", "execute [Open] 10000", "terminate"},
         false},
        {"DDE\tOpen|X'Prog'T'System'E K",
         {"open Prog|System", "execute Open 10000", "terminate"},
         false},
        {"DDE\t|T'Thema'X'Prog'I'x'R", {"open |Thema", "request x", "terminate"}, false},
        {"DDE\tx|X'Prog'R", {}, true},  // no conversation to request from
        {"DDE\tx|X'Prog'P", {}, true},
        {"DDE\tx|X'Aus'T'T'E P", {"open Aus|T"}, true},  // nobody answers: P is not tried
        {"DDE\tx|X'Prog'T'T'E E",
         {"open Prog|T", "execute x 10000", "execute x 10000", "terminate"},
         false},
        {"DDE\tnur Text", {}, false},
    };
    for (const Case& c : cases) {
        test::RuntimeFixture f;
        Recorded rec;
        // Every open is recorded. The application "Aus" refuses with ECONNREFUSED; any other gets
        // a recorded conversation.
        f.rt->ipc->dde.connect = [&](Runtime&, const std::string& app, const std::string& topic,
                                     int& error) -> std::unique_ptr<DdeConversation> {
            rec.calls.push_back("open " + app + "|" + topic);
            if (app == "Aus") {
                error = ECONNREFUSED;
                return nullptr;
            }
            return std::make_unique<RecordedConversation>(rec);
        };
        f.load(std::string(c.line) + "\n");
        f.run();
        EXPECT_EQ(rec.calls, c.calls) << c.line;
        // Any dialog at all counts as the error, and the first one must be the DDE error box.
        const bool shown = !f.dialogs.shown.empty();
        EXPECT_EQ(shown, c.error) << c.line;
        if (shown) {
            EXPECT_NE(f.dialogs.shown[0].box.text.find("DDE-Fehler"), std::string::npos);
        }
        // However the line ends, no conversation is left marked busy.
        EXPECT_FALSE(f.rt->ipc->dde.busy);
    }
}

TEST(DdeClient, RequestedDataStaysInTheItemWithoutAnEvent) {
    test::RuntimeFixture f;
    Recorded rec;
    // Every open succeeds with a conversation that answers requests with "Antwort".
    f.rt->ipc->dde.connect = [&](Runtime&, const std::string&, const std::string&, int&) {
        return std::unique_ptr<DdeConversation>(std::make_unique<RecordedConversation>(rec));
    };
    f.load(
        "Variable\tDDE=alt\nDDE\t|X'P'T'T'I'L_DDE'R\nVariable\tnach=[DDE]\nWarten\tE\n"
        "Marke\tDDE_Text\nVariable\tn=[n]T\nZurueck\n");
    f.run();
    EXPECT_EQ(f.rt->ipc->dde.itemText, "Antwort");
    EXPECT_EQ(f.rt->vars.GetVar("nach"), "Antwort");  // [DDE] reads what was requested
    // The earlier DDE=alt assignment raised the only DDE_Text; the requested data replaced the
    // item silently.
    EXPECT_EQ(f.rt->vars.GetVar("n"), "T");           // one event: the assignment, not the request
}

TEST(DdeClient, NoBusMeansAFailure) {
    // No connect function is set, so the DDE line must fail with the error box.
    test::RuntimeFixture f;  // nothing set the connection up
    f.load("DDE\tx|X'P'T'T'E\n");
    f.run();
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_NE(f.dialogs.shown[0].box.text.find("DDE-Fehler"), std::string::npos);
}

}  // namespace
}  // namespace orbek
