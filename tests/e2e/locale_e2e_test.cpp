// End to end: numbers read and written by the window, printer and WMI layers do not depend on
// the process locale. Qt sets the C library's locale from the environment, so a German desktop
// (decimal comma) must give what the C locale gives.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

constexpr const char* kGerman = "de_DE.UTF-8";

bool germanLocaleInstalled() {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool ok = std::setlocale(LC_ALL, kGerman) != nullptr;
    std::setlocale(LC_ALL, before.c_str());
    return ok;
}

std::string memTotalKb() {
    std::ifstream in("/proc/meminfo");
    std::string key, kb;
    while (in >> key >> kb)
        if (key == "MemTotal:") return kb;
    return "?";
}

// The same script under the C locale and under the German one.
class LocaleE2E : public ::testing::TestWithParam<const char*> {};

TEST_P(LocaleE2E, NumbersOfWindowsPrinterAndWmiReadTheSame) {
    if (std::string(GetParam()) == kGerman && !germanLocaleInstalled())
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (scripts/install-deps.sh)";
    TempDir dir;
    writeScript(dir.file("zahlen.ob3"),
                "^Zahlen\n°1.3\n"
                "Fenster\t|G'A' W'100' H'60'\n"
                "Element\tHallo|T I'F' X'5' Y'5' W'40' H'6'\n"
                // A size with a comma, one with a point, and a second one with a comma.
                "Variable\tAnzeige.Element(F).FONTSIZE=10,5\n"
                "Variable\ta=[Anzeige.Element(F).FONTSIZE]\n"
                "Variable\tAnzeige.Element(F).FONTSIZE=10.5\n"
                "Variable\tb=[Anzeige.Element(F).FONTSIZE]\n"
                "Variable\tAnzeige.Element(F).FONTSIZE=12,5\n"
                "Variable\tc=[Anzeige.Element(F).FONTSIZE]\n"
                // The printer's font size by its platform name, with a comma and a point.
                "Variable\tDRUCKER.FONTSIZE=10,5\n"
                "Variable\td=[DRUCKER.FONTSIZE]\n"
                "Variable\tDRUCKER.FontSize=12.5\n"
                "Variable\te=[DRUCKER.FONTSIZE]\n"
                // A WQL number with a decimal point against a whole number of the machine.
                "Variable\tf=[WMI.ABFRAGE(SELECT * FROM Win32_OperatingSystem WHERE "
                "TotalVisibleMemorySize = " +
                    memTotalKb() +
                    ".0)]\n"
                    "DateiSchreiben\taus.txt|[a];[b];[c];[d];[e];[f]|L\n");
    const RunResult r = runOrbekWith(
        dir, "zahlen", "",
        std::string("LC_ALL=") + GetParam() + " ORBEK_PRINT_DIR='" + dir.path() + "'", "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("aus.txt")), "10,5;10,5;12,5;10,5;12,5;1\r\n") << r.log;
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleE2E, ::testing::Values("C", kGerman),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param) == "C" ? std::string("C")
                                                                : std::string("German");
                         });

}  // namespace
}  // namespace orbek::test
