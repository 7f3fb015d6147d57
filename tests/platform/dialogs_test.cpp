// The scripted driver, the dialog log and the message and input commands.
#include <gtest/gtest.h>

#include "platform/dialog_log.h"
#include "platform/scripted_dialogs.h"
#include "platform/terminal_dialogs.h"
#include "support/test_support.h"

namespace orbek {
namespace {

TEST(ScriptedDialogs, AnswersInOrderThenDefaults) {
    test::TempDir dir;
    test::writeFile(dir.file("a.txt"), "7\n1\tH\xC3\xA4llo\n4\n9\n");
    ScriptedDialogs d(dir.file("a.txt"));
    EXPECT_EQ(d.messageBox({"t", "x", DialogIcon::Question, DialogButtons::YesNo, false}), 7);
    InputResult in = d.input({"t", "p", "def", false});
    EXPECT_EQ(in.answer, answer::Ok);
    EXPECT_EQ(in.text, "H\xE4llo");
    EXPECT_EQ(d.messageBox({"t", "x", DialogIcon::Warning, DialogButtons::AbortRetryIgnore, false}),
              4);
    // 9 is no button of the set: the default button answers.
    EXPECT_EQ(d.messageBox({"t", "x", DialogIcon::None, DialogButtons::YesNoCancel, false}), 6);
    EXPECT_EQ(d.messageBox({"t", "x", DialogIcon::None, DialogButtons::RetryCancel, false}), 4);
    EXPECT_EQ(d.input({"t", "p", "def", false}).text, "def");
}

TEST(DialogLog, WritesOneJsonLinePerDialog) {
    test::TempDir dir;
    ScriptedDialogs inner;
    inner.addAnswer(2);
    inner.addAnswer(1, "Wert \xE4", true);
    DialogLog log(inner, dir.file("log.jsonl"));
    log.messageBox(
        {"Titel \"x\"", "a\r\nb", DialogIcon::Information, DialogButtons::OkCancel, false});
    log.input({"Eingabe", "Name?", "", false});
    EXPECT_EQ(test::readFile(dir.file("log.jsonl")),
              "{\"kind\":\"message\",\"title\":\"Titel \\\"x\\\"\",\"text\":\"a\\r\\nb\","
              "\"icon\":\"information\",\"buttons\":\"okcancel\",\"answer\":2}\n"
              "{\"kind\":\"input\",\"title\":\"Eingabe\",\"text\":\"Name?\",\"icon\":\"none\","
              "\"buttons\":\"okcancel\",\"answer\":1,\"value\":\"Wert \xC3\xA4\"}\n");
}

TEST(TerminalDialogs, NonInteractiveTakesDefault) {
    std::FILE* out = std::tmpfile();
    TerminalDialogs d(stdin, out, false);
    EXPECT_EQ(d.messageBox({"T", "Text \xE4", DialogIcon::Error, DialogButtons::YesNo, false}), 6);
    std::rewind(out);
    char buf[256] = {};
    std::fread(buf, 1, sizeof buf - 1, out);
    EXPECT_NE(std::string(buf).find("Text \xC3\xA4"), std::string::npos);
    std::fclose(out);
}

TEST(TerminalDialogs, InteractiveReadsTheChoice) {
    std::FILE* in = std::tmpfile();
    std::fputs("2\n", in);
    std::rewind(in);
    std::FILE* out = std::tmpfile();
    TerminalDialogs d(in, out, true);
    EXPECT_EQ(d.messageBox({"T", "x", DialogIcon::None, DialogButtons::AbortRetryIgnore, false}),
              4);
    std::fclose(in);
    std::fclose(out);
}

struct MeldungRow {
    const char* parameter;
    int answer;  // queued answer
    DialogIcon icon;
    DialogButtons buttons;
    const char* title;
    bool ends;
    int lastAnswer;
};

TEST(MeldungCommand, OptionsAndCancel) {
    const MeldungRow rows[] = {
        {"Hallo", 1, DialogIcon::None, DialogButtons::OkCancel, "", false, 1},
        {"Hallo|N", 1, DialogIcon::None, DialogButtons::Ok, "", false, 1},
        {"Frage?|F4", 7, DialogIcon::Question, DialogButtons::YesNo, "Frage", false, 7},
        {"x|AI", 1, DialogIcon::Information, DialogButtons::OkCancel, "Info", false, 1},
        {"x|STMein Titel", 1, DialogIcon::Error, DialogButtons::OkCancel, "Mein Titel", false, 1},
        {"x|T4", 1, DialogIcon::None, DialogButtons::OkCancel, "4", false, 1},
        {"x", 2, DialogIcon::None, DialogButtons::OkCancel, "", true, 6},
        {"x|-", 2, DialogIcon::None, DialogButtons::OkCancel, "", false, 2},
        {"a|b|2", 5, DialogIcon::None, DialogButtons::AbortRetryIgnore, "", false, 5},
    };
    for (const MeldungRow& r : rows) {
        test::RuntimeFixture f;
        f.dialogs.answer(r.answer);
        f.load(std::string("Meldung\t") + r.parameter + "\nMeldung\tzweite|N\n");
        f.run();
        ASSERT_GE(f.dialogs.shown.size(), 1u) << r.parameter;
        const auto& box = f.dialogs.shown[0].box;
        EXPECT_EQ(box.icon, r.icon) << r.parameter;
        EXPECT_EQ(box.buttons, r.buttons) << r.parameter;
        EXPECT_EQ(box.title, r.title) << r.parameter;
        EXPECT_EQ(f.dialogs.shown.size(), r.ends ? 1u : 2u) << r.parameter;
        const std::string parameter = r.parameter;
        EXPECT_EQ(box.text, parameter.substr(0, parameter.rfind('|'))) << r.parameter;
    }
}

TEST(MeldungCommand, PilcrowBecomesLineBreak) {
    test::RuntimeFixture f;
    f.load(
        "\xC2\xB0"
        "1.3\nMeldung\teins\xC2\xB6zwei|N\n");
    f.run();
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.text, "eins\r\nzwei");
}

TEST(EingabeCommand, ResultsAndCancel) {
    struct Row {
        const char* parameter;
        int button;
        const char* typed;
        const char* value;  // nullptr: the script ended
        const char* title;
    } rows[] = {
        {"name=Wie heißt du?|Max|", 1, "Anna", "Anna", "Eingabe"},
        {"name=Wie heißt du?|Max|", 1, "", "Max", "Eingabe"},
        {"name=Frage|Max|U'Titel'", 1, "x", "x", "Titel"},
        {"name=Frage|Max|N", 2, "", "", "Eingabe"},
        {"name=Frage|Max|", 2, "", nullptr, "Eingabe"},
        {"name=Nur Frage", 1, "y", "y", "Eingabe"},
    };
    for (const Row& r : rows) {
        test::RuntimeFixture f;
        f.dialogs.answer(r.button, test::cp(r.typed));
        f.load(std::string("Eingabe\t") + r.parameter + "\nMeldung\tdanach|N\n");
        f.run();
        ASSERT_GE(f.dialogs.shown.size(), 1u) << r.parameter;
        EXPECT_EQ(f.dialogs.shown[0].input.title, r.title) << r.parameter;
        if (r.value) {
            EXPECT_EQ(f.rt->vars.GetVar("name"), test::cp(r.value)) << r.parameter;
            EXPECT_EQ(f.dialogs.shown.size(), 2u) << r.parameter;
        } else {
            EXPECT_EQ(f.dialogs.shown.size(), 1u) << r.parameter;
        }
    }
}

}  // namespace
}  // namespace orbek
