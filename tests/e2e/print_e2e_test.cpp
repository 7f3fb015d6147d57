// End to end, headless: scripts print on the PDF printer, and the test reads the PDF files
// back with poppler's pdftotext and pdfinfo.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "ui/bmp_writer.h"

namespace orbek::test {
namespace {

namespace fs = std::filesystem;

// Runs a shell command through popen and returns everything it writes to standard output, read in
// 4096-byte chunks until fread yields 0. The exit status from pclose is dropped and a failed popen
// gives an empty string, so callers only ever see missing or partial output, never an error.
std::string capture(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buf{};
        std::size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        ::pclose(p);
    }
    return out;
}

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// Takes the value of the first "text" key in a dialog record: it skips the 8 characters of
// `"text":"` and reads up to the next double quote. It expects the key to be present and the text
// to hold no quote character.
std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

// The text of a PDF in reading order, pages separated by form feeds.
std::string pdfText(const std::string& file, bool layout = false) {
    // The output file "-" makes pdftotext write to standard output, where capture collects it. The
    // form feeds between pages are what ProgramEndSendsThePendingJob uses to tell pages apart.
    return capture(std::string("pdftotext ") + (layout ? "-layout " : "") + "'" + file + "' -");
}

// A page rendered at one pixel per millimetre, as 0xRRGGBB pixels.
struct Page {
    // Pixels are stored row by row, so at(70, 40) on a 210-wide page reads px[40 * 210 + 70],
    // which is px[8470]. at() checks no bounds, so the tests assert the width before reading
    // pixels.
    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
};

Page render(const std::string& pdf, const std::string& stem) {
    // A resolution of 25.4 dpi gives one pixel per millimetre, because an inch is 25.4 mm, so an
    // A4 page comes out 210 pixels wide. -f 1 -l 1 renders only the first page. -singlefile writes
    // stem.ppm with no page number in its name, which is the file read next.
    capture("pdftoppm -r 25.4 -f 1 -l 1 -singlefile '" + pdf + "' '" + stem + "'");
    const std::string f = readFile(stem + ".ppm");
    Page page;
    std::size_t pos = 0;
    // Reads the next whitespace-delimited word of the PPM header, moving the shared pos along.
    const auto token = [&] {
        while (pos < f.size() && std::isspace(static_cast<unsigned char>(f[pos]))) ++pos;
        const std::size_t b = pos;
        while (pos < f.size() && !std::isspace(static_cast<unsigned char>(f[pos]))) ++pos;
        return f.substr(b, pos - b);
    };
    // A P6 header is the magic word, then width, height and the maximum value. Any other format
    // returns a Page of width 0, which then fails the callers' width assertion.
    if (token() != "P6") return page;
    page.width = std::stoi(token());
    page.height = std::stoi(token());
    // The maximum value is read and discarded; each channel is taken as one byte.
    token();
    // Exactly one whitespace byte separates the header from the binary pixels, so skipping it
    // leaves pos on the first red byte.
    ++pos;
    // A truncated pixel block also yields an empty Page rather than reading past the string.
    if (f.size() < pos + static_cast<std::size_t>(page.width * page.height * 3)) return {};
    for (int i = 0; i < page.width * page.height; ++i) {
        const auto c = [&](int k) {
            return static_cast<unsigned char>(f[pos + static_cast<std::size_t>(i * 3 + k)]);
        };
        // Packs the three bytes as 0xRRGGBB; for example, bytes FF 00 00 become 0xFF0000.
        page.px.push_back(static_cast<std::uint32_t>(c(0) << 16 | c(1) << 8 | c(2)));
    }
    return page;
}

// Colours after rendering are near, not equal, to the drawn ones.
bool near(std::uint32_t a, std::uint32_t b) {
    // Checks the blue, green and red bytes separately, allowing 40 per channel. 0xE01010 is near
    // 0xFF0000 (differences 31, 16, 16), but 0x808080 is not.
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 40)
            return false;
    return true;
}

// The page count that pdfinfo reports.
int pdfPages(const std::string& info) {
    const std::size_t at = info.find("Pages:");
    // atoi skips the blanks after "Pages:". The result is -1 when pdfinfo printed nothing, for
    // example when the file is missing.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Bundles one temporary directory with the run made in it. The printer's output folder is druck
// inside that directory, and pdf(n) names the file n.pdf the tests expect there.
struct Printed {
    TempDir dir;
    RunResult run;
    std::string folder() const { return dir.path() + "/druck"; }
    std::string pdf(int n) const { return folder() + "/" + std::to_string(n) + ".pdf"; }
    // The PDF files of the run, sorted by name.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        // A folder that was never created means no job was written, and this gives an empty list.
        if (!fs::exists(folder())) return names;
        for (const auto& e : fs::directory_iterator(folder()))
            names.push_back(e.path().filename().string());
        // directory_iterator yields files in no fixed order; sorting makes the comparison with
        // expected vectors stable. The comparison is by string, which is only correct while fewer
        // than ten files exist.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Runs a script titled "Druck" with the PDF printer writing into the folder "druck".
void print(Printed& p, const std::string& body, const std::string& answers = {}) {
    writeScript(p.dir.file("s.ob3"), "^Druck\n°1.3\n" + body);
    // ORBEK_PRINT_DIR points the PDF printer at the run's druck folder; answers feed any dialogs
    // the script opens.
    p.run = runOrbekWith(p.dir, "s", answers, "ORBEK_PRINT_DIR='" + p.folder() + "'", "");
}

class PrintTools : public ::testing::Test {
  protected:
    void SetUp() override {
        // `command -v` prints a path for each tool it finds, so the output is empty, and the test
        // skipped, only when neither tool is found.
        if (capture("command -v pdftotext pdfinfo").empty())
            GTEST_SKIP() << "poppler-utils are not installed";
    }
};

TEST_F(PrintTools, TextOfDruckenIsOnThePageAndTheJobEndsWithE) {
    Printed p;
    print(p, "Drucken\tHallo Welt|X'20' Y'30' R\nDrucken\tZweite Zeile|E\n");
    // Two Drucken lines but a single E, so exactly one job and one file are expected.
    ASSERT_EQ(p.files(), std::vector<std::string>{"1.pdf"}) << p.run.log;
    const std::string text = pdfText(p.pdf(1));
    EXPECT_TRUE(contains(text, "Hallo Welt")) << text;
    EXPECT_TRUE(contains(text, "Zweite Zeile")) << text;
    // R put the second text on a line of its own.
    EXPECT_FALSE(contains(text, "Hallo WeltZweite")) << text;
}

TEST_F(PrintTools, TwoJobsGiveTwoFilesAndEarlierFilesStay) {
    Printed p;
    fs::create_directories(p.folder());
    // A file 1.pdf already exists, so the two new jobs must be numbered 2 and 3 and must leave its
    // content "alt" untouched.
    writeFile(p.pdf(1), "alt");
    print(p, "Drucken\tErster Auftrag|E\nDrucken\tZweiter Auftrag|E\n");
    ASSERT_EQ(p.files(), (std::vector<std::string>{"1.pdf", "2.pdf", "3.pdf"})) << p.run.log;
    EXPECT_EQ(readFile(p.pdf(1)), "alt");
    EXPECT_TRUE(contains(pdfText(p.pdf(2)), "Erster Auftrag"));
    EXPECT_TRUE(contains(pdfText(p.pdf(3)), "Zweiter Auftrag"));
}

TEST_F(PrintTools, ProgramEndSendsThePendingJob) {
    Printed p;
    // Neither line ends the job with E, so the only file can come from the job sent when the
    // program ends.
    print(p, "Drucken\tOhne Ende|L\nDrucken\tSeite zwei\n");
    ASSERT_EQ(p.files(), std::vector<std::string>{"1.pdf"}) << p.run.log;
    const std::string info = capture("pdfinfo '" + p.pdf(1) + "'");
    EXPECT_EQ(pdfPages(info), 2) << info;
    // The document bears the script's title.
    EXPECT_TRUE(contains(info, "Druck")) << info;
    const std::string text = pdfText(p.pdf(1));
    // The first form feed is the first page break: "Ohne Ende" must come before it and "Seite
    // zwei" after it.
    EXPECT_LT(text.find("Ohne Ende"), text.find('\f'));
    EXPECT_GT(text.find("Seite zwei"), text.find('\f'));
}

TEST_F(PrintTools, StoppDiscardsTheJobAndEmptyTextWithEPrintsNothing) {
    Printed p;
    // The text is discarded by DRUCKER.STOPP before any E, and the later E with empty text must
    // not open a new job, so not even the folder is expected.
    print(p, "Drucken\tVerworfen\nVariable\tDRUCKER.STOPP=1\nDrucken\t|E\n");
    EXPECT_TRUE(p.files().empty()) << p.run.log;
}

TEST_F(PrintTools, WindowPrintedWithFensterD) {
    Printed p;
    print(p,
          "Fenster\tTest|G'w'W'100'H'60'EB'15'\nElement\tKnopftext|I'k'X'10'Y'10'W'50'H'10'\n"
          "Grafik\tC'12'F'0'X'60'Y'30'W'20'H'20'R\nFenster\tTest|G'w'D\n");
    ASSERT_EQ(p.files(), std::vector<std::string>{"1.pdf"}) << p.run.log;
    // The window is printed as an image: a page with a picture and no text.
    const std::string images = capture("pdfimages -list '" + p.pdf(1) + "'");
    EXPECT_TRUE(contains(images, "image")) << images;
    // The window keeps its size on paper: its red box lies 60 … 80 mm right, 30 … 50 mm down.
    const Page page = render(p.pdf(1), p.dir.file("seite"));
    // The window's page must be A4 wide before any pixel is sampled. (90, 40) lies just right of
    // the box and (150, 40) far outside it, and both must stay white.
    ASSERT_EQ(page.width, 210) << p.run.log;
    EXPECT_TRUE(near(page.at(70, 40), 0xFF0000)) << std::hex << page.at(70, 40);
    EXPECT_TRUE(near(page.at(90, 40), 0xFFFFFF)) << std::hex << page.at(90, 40);
    EXPECT_TRUE(near(page.at(150, 40), 0xFFFFFF)) << std::hex << page.at(150, 40);
}

TEST_F(PrintTools, PrinterItemsReadThePdfPrintersA4Page) {
    Printed p;
    print(p,
          "Meldung\t[DRUCKER.NAME];[DRUCKER.SEITENBREITE];[DRUCKER.SEITENHÖHE];"
          "[DRUCKER.BREITE];[DRUCKER.RANDLINKS];[DRUCKER.SEITE];[DRUCKER.AUSRICHTUNG]|IN\n"
          "Variable\tDRUCKER.AUSRICHTUNG=2\n"
          "Meldung\t[DRUCKER.SEITENBREITE];[DRUCKER.AUSRICHTUNG];[DRUCKER.FARBEN]|IN\n"
          "Drucken\tQuer|E\n");
    ASSERT_EQ(p.run.dialogs.size(), 2u) << p.run.log;
    // The default page is A4 portrait in millimetres.
    EXPECT_EQ(textOf(p.run.dialogs[0]), "PDF;210;297;210;0;1;1");
    // After DRUCKER.AUSRICHTUNG=2 the page width reads 297, so width and height have swapped. 297
    // mm is 297 / 25.4 * 72 ≈ 842 points and 210 mm ≈ 595 points, matching the pdfinfo check
    // below.
    EXPECT_EQ(textOf(p.run.dialogs[1]), "297;2;16777216");
    ASSERT_EQ(p.files(), std::vector<std::string>{"1.pdf"}) << p.run.log;
    const std::string info = capture("pdfinfo '" + p.pdf(1) + "'");
    EXPECT_TRUE(contains(info, "842 x 595")) << info;  // A4 landscape in points
}

TEST_F(PrintTools, PositionAfterDruckenIsBehindTheText) {
    Printed p;
    print(p,
          "Drucken\tBreite|X'50' Y'10'\n"
          "Meldung\t[DRUCKER.X];[DRUCKER.TEXTBREITE Breite]|IN\n"
          "Variable\tDRUCKER.X=30\nMeldung\t[DRUCKER.X]|IN\n");
    ASSERT_EQ(p.run.dialogs.size(), 2u) << p.run.log;
    const std::string v = textOf(p.run.dialogs[0]);
    const std::size_t semi = v.find(';');
    ASSERT_NE(semi, std::string::npos) << v;
    // Numbers come back with a decimal comma, so "63,2" is turned into "63.2" before stod.
    const auto num = [](std::string s) {
        std::replace(s.begin(), s.end(), ',', '.');
        return std::stod(s);
    };
    const double width = num(v.substr(semi + 1));
    EXPECT_GT(width, 5);
    // After printing at X 50, the position must sit right behind the text: 50 plus the reported
    // text width, within 0.1.
    EXPECT_NEAR(num(v.substr(0, semi)), 50 + width, 0.1) << v;
    // DRUCKER.X can also be assigned and reads back unchanged.
    EXPECT_EQ(textOf(p.run.dialogs[1]), "30");
}

// Options written without blanks between them; the text ends without a line break of its own,
// and R afterwards moves one line down, not two.
TEST_F(PrintTools, TextWithoutRKeepsItsLineAndRMovesOneLine) {
    Printed p;
    print(p,
          "Drucken\tHallo|X'50'Y'30'\n"
          "Meldung\t[DRUCKER.X];[DRUCKER.Y];[DRUCKER.TEXTBREITE Hallo];"
          "[DRUCKER.TEXTHÖHE Hallo]|IN\n"
          "Drucken\t Welt|R\nMeldung\t[DRUCKER.X];[DRUCKER.Y]|IN\n");
    ASSERT_EQ(p.run.dialogs.size(), 2u) << p.run.log;
    // Splits a ';'-separated list of decimal-comma numbers. When no ';' is left, find returns npos
    // and substr takes the rest of the string, so "63,2;30;13,2;4,5" becomes {63.2, 30, 13.2,
    // 4.5}.
    const auto fields = [](std::string s) {
        std::replace(s.begin(), s.end(), ',', '.');
        std::vector<double> out;
        for (std::size_t from = 0;;) {
            const std::size_t semi = s.find(';', from);
            out.push_back(std::stod(s.substr(from, semi - from)));
            if (semi == std::string::npos) return out;
            from = semi + 1;
        }
    };
    const std::vector<double> first = fields(textOf(p.run.dialogs[0]));
    ASSERT_EQ(first.size(), 4u);
    // The first dialog lists X, Y, the text width and the text height, in that order.
    const double width = first[2], line = first[3];
    EXPECT_GT(width, 5);
    EXPECT_GT(line, 2);
    EXPECT_NEAR(first[0], 50 + width, 0.1) << textOf(p.run.dialogs[0]);
    // Without R the line is kept, so Y is still 30.
    EXPECT_NEAR(first[1], 30, 0.1) << textOf(p.run.dialogs[0]);
    const std::vector<double> second = fields(textOf(p.run.dialogs[1]));
    ASSERT_EQ(second.size(), 2u);
    // After R the position is at the left edge, one text height below 30; only one line is added,
    // not two.
    EXPECT_NEAR(second[0], 0, 0.1) << textOf(p.run.dialogs[1]);
    EXPECT_NEAR(second[1], 30 + line, 0.2) << textOf(p.run.dialogs[1]);
    ASSERT_EQ(p.files(), std::vector<std::string>{"1.pdf"}) << p.run.log;
    // " Welt" starts with its own blank and follows "Hallo" on the same line, so the PDF text
    // joins them as "Hallo Welt".
    EXPECT_TRUE(contains(pdfText(p.pdf(1)), "Hallo Welt")) << pdfText(p.pdf(1));
}

// Scripts older than version 1.1 had every Drucken line end its text with a line break: they
// get an R on loading, newer scripts print without one.
TEST_F(PrintTools, OldScriptsBreakTheLineAfterEachText) {
    struct Row {
        const char* version;
        bool breaks;
    };
    // An empty version means the script has no version line at all, and it is treated like version
    // 1.0.
    const Row rows[] = {{"°1.3\n", false}, {"°1.1\n", false}, {"°1.0\n", true}, {"", true}};
    for (const Row& row : rows) {
        Printed p;
        writeScript(p.dir.file("s.ob3"), std::string("^Druck\n") + row.version +
                                             "Drucken\tHallo|X'50'Y'30'\n"
                                             "Meldung\t[DRUCKER.X] [DRUCKER.Y]|IN\n");
        p.run = runOrbekWith(p.dir, "s", "", "ORBEK_PRINT_DIR='" + p.folder() + "'", "");
        ASSERT_EQ(p.run.dialogs.size(), 1u) << row.version << p.run.log;
        const std::string v = textOf(p.run.dialogs[0]);
        // A line break puts X at the left edge, giving "0 ". Without one, Y stays at 30, and the
        // part from the first blank is " 30".
        if (row.breaks)
            EXPECT_EQ(v.substr(0, 2), "0 ") << row.version << v;
        else
            EXPECT_EQ(v.substr(v.find(' ')), " 30") << row.version << v;
    }
}

// Ending a job that was never opened prints nothing, not even an empty page; line breaks
// alone open no job either (a script without a version line gets an R on every Drucken line).
TEST_F(PrintTools, EndingNoJobPrintsNothing) {
    struct Row {
        const char* what;
        const char* version;
        const char* body;
        std::vector<std::string> files;
    };
    const Row rows[] = {
        {"E alone", "°1.3\n", "Drucken\t|E\n", {}},
        {"E with formatting only", "°1.3\n", "Drucken\t|F S'20' X'10' E\n", {}},
        {"E and R", "°1.3\n", "Drucken\t|R E\n", {}},
        {"E in a script without version line", "", "Drucken\t|E\n", {}},
        {"a second E after the job", "°1.3\n", "Drucken\tEins|E\nDrucken\t|E\n", {"1.pdf"}},
    };
    for (const Row& row : rows) {
        Printed p;
        writeScript(p.dir.file("s.ob3"), std::string("^Druck\n") + row.version + row.body);
        p.run = runOrbekWith(p.dir, "s", "", "ORBEK_PRINT_DIR='" + p.folder() + "'", "");
        EXPECT_EQ(p.files(), row.files) << row.what << "\n" << p.run.log;
    }
}

// Line breaks alone move the position as printed ones do: to the left edge, one line down.
TEST_F(PrintTools, LineBreaksAloneMoveThePosition) {
    Printed p;
    print(p,
          "Drucken\tA|X'50' Y'30'\nMeldung\t[DRUCKER.TEXTHÖHE A]|IN\n"
          "Drucken\t|R\nMeldung\t[DRUCKER.X];[DRUCKER.Y]|IN\n"
          "Drucken\tB|X'50' Y'30' E\nDrucken\t|R\nMeldung\t[DRUCKER.X];[DRUCKER.Y]|IN\n");
    // The first dialog gives the text height of "A", which is one line's height.
    ASSERT_EQ(p.run.dialogs.size(), 3u) << p.run.log;
    const std::string line = textOf(p.run.dialogs[0]);
    const auto num = [](std::string s) {
        std::replace(s.begin(), s.end(), ',', '.');
        return std::stod(s);
    };
    for (int i : {1, 2}) {
        const std::string v = textOf(p.run.dialogs[static_cast<std::size_t>(i)]);
        ASSERT_NE(v.find(';'), std::string::npos) << v;
        EXPECT_EQ(v.substr(0, v.find(';')), "0") << v;
        // In both cases a lone R moves to X 0 and to Y 30 plus one line: once inside an open job,
        // and once after job B was ended by E.
        EXPECT_NEAR(num(v.substr(v.find(';') + 1)), 30 + num(line), 0.01) << v;
    }
    // The R after job B's E moves the position but opens no second job.
    ASSERT_EQ(p.files(), std::vector<std::string>{"1.pdf"}) << p.run.log;
}

TEST_F(PrintTools, CancelledPrinterDialogPrintsNothing) {
    Printed p;
    print(p,
          "Drucken\tNicht gedruckt|A E\nMeldung\t[DruckerauswahlAbbruch]|IN\n"
          "Drucken\tGedruckt|A E\nMeldung\t[DruckerauswahlAbbruch]|IN\n",
          "2\n1\tPDF\n");
    // The test expects the first printer dialog's answer to count as cancelled
    // (DruckerauswahlAbbruch 1) and the second to choose PDF, which clears the flag to 0.
    ASSERT_EQ(p.run.dialogs.size(), 4u) << p.run.log;
    EXPECT_TRUE(contains(p.run.dialogs[0], "\"kind\":\"printer\"")) << p.run.log;
    EXPECT_EQ(textOf(p.run.dialogs[1]), "1");
    EXPECT_TRUE(contains(p.run.dialogs[2], "\"value\":\"PDF\"")) << p.run.log;
    EXPECT_EQ(textOf(p.run.dialogs[3]), "0");
    ASSERT_EQ(p.files(), std::vector<std::string>{"1.pdf"}) << p.run.log;
    const std::string text = pdfText(p.pdf(1));
    EXPECT_TRUE(contains(text, "Gedruckt")) << text;
    // Only the job whose printer choice went through reaches the file.
    EXPECT_FALSE(contains(text, "Nicht gedruckt")) << text;
}

TEST_F(PrintTools, GrafikDrawsOnThePrinterPage) {
    Printed p;
    print(p,
          "Grafik\tP C'12' F'0' X'10' Y'10' W'50' H'20' R\nDrucken\tUnter dem Kasten|X'10' Y'40' "
          "E\n");
    ASSERT_EQ(p.files(), std::vector<std::string>{"1.pdf"}) << p.run.log;
    EXPECT_TRUE(contains(pdfText(p.pdf(1)), "Unter dem Kasten"));
    const Page page = render(p.pdf(1), p.dir.file("seite"));
    ASSERT_EQ(page.width, 210) << p.run.log;
    // The box spans x 10 to 60 mm and y 10 to 30 mm. (35, 20) lies inside it, and (35, 35) lies
    // between the box and the text placed at Y 40.
    EXPECT_TRUE(near(page.at(35, 20), 0xFF0000)) << std::hex << page.at(35, 20);
    EXPECT_TRUE(near(page.at(35, 35), 0xFFFFFF)) << std::hex << page.at(35, 35);
}

// A 100 × 50 pixel picture, red on the left half and blue on the right.
void writeHalves(const std::string& path) {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) px.push_back(x < 50 ? 0xFF0000u : 0x0000FFu);
    // Pixels are written top row first, matching the order of the loops above.
    writeFile(path, encodeBmp24(100, 50, px));
}

TEST_F(PrintTools, DruckbildScalesKeepsProportionsAndMirrors) {
    struct Case {
        const char* name;
        const char* options;
        // Page pixels (one per millimetre) and their colours.
        std::vector<std::pair<std::pair<int, int>, std::uint32_t>> pixels;
    } cases[] = {
        {"50 mm wide with the proportions kept: 25 mm high",
         "X'10' Y'20' W'50' A D",
         {{{20, 30}, 0xFF0000},
          {{50, 30}, 0x0000FF},
          {{25, 42}, 0xFF0000},
          {{25, 48}, 0xFFFFFF},
          {{62, 30}, 0xFFFFFF}}},
        {"mirrored left to right at the same place",
         "X'10' Y'20' W'50' H'25' O D",
         {{{20, 30}, 0x0000FF}, {{50, 30}, 0xFF0000}, {{5, 30}, 0xFFFFFF}}},
        {"width and height given without A",
         "X'10' Y'20' W'20' H'60' D",
         {{{15, 75}, 0xFF0000}, {{25, 75}, 0x0000FF}, {{15, 85}, 0xFFFFFF}}},
    };
    for (const Case& c : cases) {
        Printed p;
        writeHalves(p.dir.file("bild.bmp"));
        print(p, std::string("Druckbild\tbild.bmp|") + c.options + "\n");
        ASSERT_EQ(p.files(), std::vector<std::string>{"1.pdf"}) << c.name << p.run.log;
        const Page page = render(p.pdf(1), p.dir.file("seite"));
        ASSERT_EQ(page.width, 210) << c.name;
        for (const auto& [at, colour] : c.pixels)
            EXPECT_TRUE(near(page.at(at.first, at.second), colour))
                << c.name << " at " << at.first << "," << at.second << ": " << std::hex
                << page.at(at.first, at.second);
    }
}

TEST_F(PrintTools, DruckbildOfAMissingPictureOpensNoJob) {
    Printed p;
    print(p, "Druckbild\tfehlt.bmp|D\n");
    // A picture that cannot be loaded must leave no file behind, so no job was opened.
    EXPECT_TRUE(p.files().empty()) << p.run.log;
}

TEST_F(PrintTools, AJobThatCannotBeWrittenIsReportedOnce) {
    TempDir dir;
    // keinordner is a plain file, so the print folder below it cannot be created.
    writeFile(dir.file("keinordner"), "eine Datei, kein Ordner");
    writeScript(dir.file("s.ob3"),
                "^Druck\n°1.3\nDrucken\teins|R\nDrucken\tzwei|E\nMeldung\tweiter|IN\n");
    // Ignore (5) lets the script go on.
    const RunResult r =
        runOrbekWith(dir, "s", "5\n", "ORBEK_PRINT_DIR='" + dir.file("keinordner") + "/druck'", "");
    // Two lines belong to the job, yet only one error box is expected before "weiter"; ignoring it
    // lets the script continue.
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "Drucken")) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "keinordner")) << r.log;
    EXPECT_EQ(textOf(r.dialogs[1]), "weiter");
}

TEST_F(PrintTools, ChoosingAPrinterSendsWhatWasPrinted) {
    Printed p;
    // Naming a printer, here written in lowercase, sends the pending "vorher" job as 1.pdf, so
    // "nachher" becomes a job of its own in 2.pdf.
    print(p, "Drucken\tvorher\nVariable\tDRUCKER.NAME=pdf\nDrucken\tnachher|E\n");
    ASSERT_EQ(p.files(), (std::vector<std::string>{"1.pdf", "2.pdf"})) << p.run.log;
    EXPECT_TRUE(contains(pdfText(p.pdf(1)), "vorher"));
    EXPECT_TRUE(contains(pdfText(p.pdf(2)), "nachher"));
}

}  // namespace
}  // namespace orbek::test
