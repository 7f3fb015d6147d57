// The compiled lines: what a handler keeps for its line lives for one run, and a substituted
// parameter still reads its variables anew on every pass.
#include "interp/compiled_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interp/run_script.h"
#include "interp/runtime.h"
#include "support/test_support.h"

namespace orbek {
namespace {

struct CountedParse : LineCache {
    std::string text;
};

// The table holds plain function pointers, so the records live in statics each test clears.
int g_parses = 0;
std::vector<std::string> g_seen;

// Keeps the raw text it was given, the way a handler keeps its parse of the line.
void parsingHandler(Runtime& rt, std::string& p) {
    std::unique_ptr<CountedParse> spare;
    CountedParse* kept = commandCache<CountedParse>(rt, cmd::Text);
    if (!kept) {
        ++g_parses;
        auto made = std::make_unique<CountedParse>();
        made->text = p;
        kept = &keepCommandCache(rt, cmd::Text, std::move(made), spare);
    }
    g_seen.push_back(kept->text);
}

void recordingHandler(Runtime&, std::string& p) { g_seen.push_back(p); }

// A handler of another command that passes its text on to the parsing handler.
void delegatingHandler(Runtime& rt, std::string& p) { parsingHandler(rt, p); }

class CompiledLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_parses = 0;
        g_seen.clear();
        f.rt->commands.add(cmd::Text, parsingHandler);       // raw
        f.rt->commands.add(cmd::Starten, recordingHandler);  // substituted by the loop
        f.rt->commands.add(cmd::Tasten, delegatingHandler);
    }
    void runAgain() {
        f.rt->programEnded = false;
        f.run();
    }
    test::RuntimeFixture f;
};

TEST_F(CompiledLineTest, AHandlerParsesItsLineOncePerRun) {
    f.load("Schleife\t|Z'i'S'1'E'3'\nText\teins\nText\tzwei\nSchleifenEnde\n");
    f.run();
    EXPECT_EQ(g_parses, 2);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"eins", "zwei", "eins", "zwei", "eins", "zwei"}));
    runAgain();  // a new run may come with other settings: every line is made anew
    EXPECT_EQ(g_parses, 4);
}

TEST_F(CompiledLineTest, AHandlerCalledFromOutsideTheLoopKeepsNothing) {
    std::string text = "frei";
    parsingHandler(*f.rt, text);
    parsingHandler(*f.rt, text);
    EXPECT_EQ(g_parses, 2);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"frei", "frei"}));
}

// What a handler keeps belongs to its own command's lines: called for a line of another command,
// it must neither take that line's kept parse nor leave its own there.
TEST_F(CompiledLineTest, AHandlerRunForAnotherCommandsLineKeepsNothing) {
    f.load("Schleife\t|Z'i'S'1'E'3'\nTasten\t[i]\nSchleifenEnde\n");
    f.run();
    EXPECT_EQ(g_parses, 3);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"1", "2", "3"}));
}

// Each pass changes what the brackets hold; a plan of plain variables falls back to the full
// scan when a value brings brackets of its own.
TEST_F(CompiledLineTest, SubstitutedParametersReadTheirVariablesOnEveryPass) {
    f.load(
        "Variable\ttief=innen\n"
        "Variable\tb$=[tief]\n"  // holds the bracket itself
        "Schleife\t|Z'i'S'1'E'3'\n"
        "Variable\ta=<[i]>\n"
        "Wenn\t[i]=2\n"
        "Variable\ta=[b$]\n"
        "EndeWenn\n"
        "Starten\t[a]-[i]\n"
        "Starten\tfest\n"
        "SchleifenEnde\n");
    f.run();
    EXPECT_EQ(g_seen,
              (std::vector<std::string>{"<1>-1", "fest", "innen-2", "fest", "<3>-3", "fest"}));
}

}  // namespace
}  // namespace orbek
