// `Schleife` over registry sub-keys (X'4') and value names (X'5').
#include <gtest/gtest.h>

#include <string>

#include "platform/registry_store.h"
#include "support/test_support.h"

namespace orbek {
namespace {

class RegistryLoop : public ::testing::Test {
  protected:
    // Points XDG_DATA_HOME and HOME into the temporary folder so the RegistryStore below writes
    // there. It creates the three sub-keys in the order Beta, alpha, Gamma, yet the first row
    // expects "alpha,Beta,Gamma,", so the loop's order does not follow creation order.
    void SetUp() override {
        env_.set("XDG_DATA_HOME", tmp_.file("data"));
        env_.set("HOME", tmp_.file("home"));
        RegistryStore store;
        for (const char* k :
             {"Software\\Test\\Beta", "Software\\Test\\alpha", "Software\\Test\\Gamma"})
            store.createKey(RegRoot::CurrentUser, k);
        // The data are built with a length, such as std::string("1\0", 2), so the terminating NUL
        // is kept; built from the literal alone, the string would stop at that NUL.
        store.writeValue(RegRoot::CurrentUser, "Software\\Werte",
                         {"eins", regtype::String, std::string("1\0", 2)});
        store.writeValue(RegRoot::CurrentUser, "Software\\Werte",
                         {"", regtype::String, std::string("d\0", 2)});
        store.writeValue(RegRoot::CurrentUser, "Software\\Werte",
                         {"zwei", regtype::Dword, std::string("\2\0\0\0", 4)});
        // Leer stores its unnamed value first, so the loop ends before it reaches "danach".
        store.writeValue(RegRoot::CurrentUser, "Software\\Leer",
                         {"", regtype::String, std::string("x\0", 2)});
        store.writeValue(RegRoot::CurrentUser, "Software\\Leer",
                         {"danach", regtype::String, std::string("y\0", 2)});
    }

    // The listing empties `liste`, appends each loop value k plus a comma, and shows `liste` in a
    // message box. An empty expectation therefore means a box with empty text, unlike "(no box)".
    std::string walk(const std::string& options) {
        test::RuntimeFixture f;
        f.load("Variable\tliste=\nSchleife\t|" + options +
               "\nVariable\tliste=[liste][k],\nSchleifenEnde\t\nMeldung\t[liste]|N\n");
        f.run();
        return f.dialogs.shown.empty() ? "(no box)" : f.dialogs.shown[0].box.text;
    }

    // Members are destroyed in reverse order, so env_ restores the environment before tmp_ goes
    // away.
    test::TempDir tmp_;
    test::ScopedEnv env_;
};

TEST_F(RegistryLoop, SubKeysAndValueNames) {
    struct Row {
        const char* options;
        const char* expected;
    } rows[] = {
        {"Z'k'X'4'P'HCU\\Software\\Test'", "alpha,Beta,Gamma,"},
        {"Z'k'X'5'P'HCU\\Software\\Werte'", "eins,(Standard),zwei,"},
        {"Z'k'X'5'P'HCU\\Software\\Leer'", ""},  // an unnamed first value ends the loop
        {"Z'k'X'4'P'HCU\\Software\\Fehlt'", ""},
    };
    // Streaming r.options names the failing row.
    for (const Row& r : rows) EXPECT_EQ(walk(r.options), r.expected) << r.options;
}

}  // namespace
}  // namespace orbek
