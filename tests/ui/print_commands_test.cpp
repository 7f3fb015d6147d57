// The print commands and the DRUCKER group against a printer that records what it is asked to
// do: positions and alignment in millimetres, option order, the printer dialog, the picture
// sizes of Druckbild, the printer selection and the settings.
#include <gtest/gtest.h>

#include <sstream>

#include "interp/runtime.h"
#include "support/test_support.h"
#include "ui/graphics.h"
#include "ui/printer.h"
#include "vars/variables.h"

namespace orbek {
namespace {

// A 200 × 280 mm printable area at 600 dots per inch, 5 mm from the paper's left edge and
// 4 mm from its top; every character of a text is 2 mm wide and a line 4 mm high.
constexpr double kDpi = 600;

// Acts as the printable page: fixed size and resolution, text measures from character and line
// counts, and every write logged into the printer's log with the position current before it.
class FakePage : public DrawSurface {
  public:
    DrawState st;
    // Set by FakePrinter's constructor; write dereferences it, so a FakePage used on its own needs
    // one first.
    std::vector<std::string>* log = nullptr;
    DrawState& state() override { return st; }
    double widthMm() const override { return 200; }
    double heightMm() const override { return 280; }
    // 600 / 25.4 ≈ 23.622 pixels per millimetre, the value the PIXELPERMM item reads back.
    double pxPerMmX() const override { return kDpi / 25.4; }
    double pxPerMmY() const override { return kDpi / 25.4; }
    bool isPrinter() const override { return true; }
    ColourNumber background() const override { return kWhite; }
    void ellipse(PxRect, double, double, bool) override {}
    void rectangle(PxRect, int, int) override {}
    void gradient(PxRect, ColourNumber, ColourNumber, int, int) override {}
    void edge(PxRect, int) override {}
    void line(PxPoint, PxPoint) override {}
    void point(PxPoint) override {}
    void polygon(const std::vector<PxPoint>&) override {}
    void floodFill(PxPoint) override {}
    void opaqueText(PxPoint, std::string_view) override {}
    void clear() override {}
    void picture(const PictureDraw&) override {}
    void refresh() override {}
    // Width is 2 mm per character of the longest line with '\r' not counted, so "ab\r\n" measures
    // 4 mm, the same as "ab".
    double textWidthMm(std::string_view t) override {
        std::size_t widest = 0, line = 0;
        for (char c : t) {
            if (c == '\n')
                line = 0;
            else if (c != '\r')
                widest = std::max(widest, ++line);
        }
        return static_cast<double>(widest) * 2;
    }
    // Each '\n' adds a 4 mm line, so a single line is 4 mm high.
    double textHeightMm(std::string_view t) override {
        return 4.0 * (1 + static_cast<double>(std::count(t.begin(), t.end(), '\n')));
    }
    void write(const TextWrite& t) override {
        std::ostringstream o;
        std::string text = t.text;
        // Shows "\r\n" as "|" so appended line breaks are visible in the log.
        for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, "|");
        o << "write [" << text << "] at " << st.currentX << "," << st.currentY;
        if (t.angle) o << " angle " << t.angle;
        if (t.wrapWidth > 0) o << " wrap " << t.wrapWidth << " align " << t.align;
        if (st.font.bold) o << " bold";
        log->push_back(o.str());
        // Advancing currentX by the text width is what puts a following text behind the previous
        // one, e.g. "cd" at 4 after "ab".
        st.currentX += textWidthMm(t.text);
    }
    bool hasTextClip() const override { return false; }
    void removeTextClip() override {}
};

// Records every selection, job step and setting change as one line in log, so tests compare the
// whole sequence of printer calls.
class FakePrinter : public Printer {
  public:
    std::vector<std::string> log;
    std::vector<std::string> names{"Laser im Flur", "PDF"};
    int current = 0;
    int bits = 24, copies = 1, orientation = 1, pageNo = 1;
    bool open = false;
    std::string dialogChoice;
    FakePage surface;
    FakePrinter() { surface.log = &log; }

    DrawSurface& page() override { return surface; }
    std::vector<std::string> printers() const override { return names; }
    // current is the index into names of the selected printer.
    std::string name() const override { return names[static_cast<std::size_t>(current)]; }
    std::string driverName() const override { return "Treiber"; }
    std::string port() const override { return "usb"; }
    // A running job is ended before the switch, so its "end" appears ahead of "select".
    void makeCurrent(int index) override {
        if (open) endJob();
        current = index;
        log.push_back("select " + name());
    }
    bool platformDialog(std::string&) override { return false; }
    void takeDialogSettings() override { log.push_back("settings"); }
    void startOutput(const std::string& doc) override {
        // Only the first start of a job is logged; further calls while it is open add nothing.
        if (!open) log.push_back("open " + doc);
        open = true;
    }
    void newPage() override { log.push_back("page"); }
    void endJob() override {
        // Ending with no open job is logged differently, which shows when an end is asked for
        // without a job.
        log.push_back(open ? "end" : "end (none open)");
        open = false;
    }
    void discardJob() override {
        // Discarding logs only when a job was open.
        if (open) log.push_back("discard");
        open = false;
    }
    int pageNumber() const override { return pageNo; }
    double twipsPerPixelX() const override { return 1440 / kDpi; }
    double twipsPerPixelY() const override { return 1440 / kDpi; }
    // Paper of 210 × 297 mm; with the 5 mm and 4 mm offsets below, the 200 × 280 mm page lies
    // inside it.
    double paperWidthTwips() const override { return 210 * kTwipsPerMm; }
    double paperHeightTwips() const override { return 297 * kTwipsPerMm; }
    // The 5 mm and 4 mm margins converted to pixels at 600 dpi.
    double offsetLeftPx() const override { return 5 * kDpi / 25.4; }
    double offsetTopPx() const override { return 4 * kDpi / 25.4; }
    int bitsPerPixel() const override { return bits; }
    // Only Copies and Orientation are held; every other setting reads 0.
    int setting(PrinterSetting s) const override {
        if (s == PrinterSetting::Copies) return copies;
        if (s == PrinterSetting::Orientation) return orientation;
        return 0;
    }
    void setSetting(PrinterSetting s, int v) override {
        if (s == PrinterSetting::Copies) copies = v;
        if (s == PrinterSetting::Orientation) orientation = v;
        // Logs the setting's numeric value; the orientation test's log shows Orientation as 1 and
        // Copies as 0.
        log.push_back("set " + std::to_string(static_cast<int>(s)) + "=" + std::to_string(v));
    }
    std::optional<PropertyValue> property(std::string_view) const override { return std::nullopt; }
    bool setProperty(std::string_view, const PropertyValue&) override { return false; }
    void picture(const PagePicture&) override {}
    void printWindow(int) override {}
};

// Each fixture owns a fresh FakePrinter and points the runtime's printer hook at it, so a test
// sees only its own log.
struct PrintFixture : test::RuntimeFixture {
    FakePrinter printer;
    PrintFixture() {
        rt->graphics->printer = [this](Runtime&) -> Printer* { return &printer; };
    }
    // Scripts of version 1.3 and later; older ones get a line break appended to every text.
    void loadCurrent(const std::string& listing) { load("°1.3\n" + listing); }
    // Runs a listing marked as the current version and returns everything the printer recorded.
    std::vector<std::string> print(const std::string& listing) {
        loadCurrent(listing);
        run();
        return printer.log;
    }
    std::string var(const char* name) { return GetVar(*rt, name); }
};

TEST(Drucken, PositionsAlignmentAndOrder) {
    // Worked positions on the 200 × 280 mm page: X'-20' gives 200 − 20 = 180; B ends abcde (10 mm)
    // at 100, so 90; T centres it at (200 − 10) / 2 = 95; P subtracts the 5 and 4 mm margins, so
    // 20 → 15 and 10 → 6; Z with width 40 gives (200 − 40) / 2 = 80 and (280 − 4) / 2 = 138.
    struct Case {
        const char* name;
        const char* listing;
        std::vector<std::string> log;
    } cases[] = {
        {"a negative X counts from the right edge of the printable area",
         "Drucken\tab|X'-20' Y'10'\n",
         {"open Test", "write [ab] at 180,10"}},
        {"B with X ends the text at X",
         "Drucken\tabcde|B X'100'\n",
         {"open Test", "write [abcde] at 90,0"}},
        {"T without X centres the text on the page",
         "Drucken\tabcde|T\n",
         {"open Test", "write [abcde] at 95,0"}},
        {"P counts given positions from the paper edge",
         "Drucken\tab|P X'20' Y'10'\n",
         {"open Test", "write [ab] at 15,6"}},
        {"R appends a line break; a second text follows the first otherwise",
         "Drucken\tab|R\nDrucken\tcd\nDrucken\tef\n",
         {"open Test", "write [ab|] at 0,0", "write [cd] at 4,0", "write [ef] at 8,0"}},
        {"W before R: no line break",
         "Drucken\tab|W'90' R\n",
         {"open Test", "write [ab] at 0,0 angle 90"}},
        {"R before W: the break is kept",
         "Drucken\tab|R W'90'\n",
         {"open Test", "write [ab|] at 0,0 angle 90"}},
        {"an empty text with E only ends the job",
         "Drucken\tab\nDrucken\t|E X'50'\n",
         {"open Test", "write [ab] at 0,0", "end"}},
        {"the later of L and E counts",
         "Drucken\tab|E L\n",
         {"open Test", "write [ab] at 0,0", "page"}},
        {"Z centres with the wrapping width given before it",
         "Drucken\tab|I'40' Z\n",
         {"open Test", "write [ab] at 80,138 wrap 40 align 0"}},
        {"formatting is reset unless O",
         "Drucken\tab|F\nDrucken\tcd\nDrucken\tef|F\nDrucken\tgh|O\n",
         {"open Test", "write [ab] at 0,0 bold", "write [cd] at 4,0", "write [ef] at 8,0 bold",
          "write [gh] at 12,0 bold"}},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps the logs and the pen position apart.
        PrintFixture f;
        EXPECT_EQ(f.print(c.listing), c.log) << c.name;
        // The unit is twips again after every listing.
        EXPECT_EQ(f.printer.unit, PrintUnit::Twips) << c.name;
    }
}

TEST(Drucken, PositionReadBackInMillimetresWhileTheUnitIsTwips) {
    PrintFixture f;
    // "abc" written at X 50 leaves the pen at 50 + 6 = 56 mm, which DRUCKER.X reports; Y is set
    // and read back with a decimal comma.
    f.print(
        "Drucken\tabc|X'50'\nVariable\tx=[DRUCKER.X]\nVariable\tDRUCKER.Y=12,5\n"
        "Variable\ty=[DRUCKER.Y]\n");
    EXPECT_EQ(f.var("x"), "56");
    EXPECT_EQ(f.var("y"), "12,5");
}

TEST(Drucken, CancelledDialogPrintsNothingAndRestoresTheUnit) {
    PrintFixture f;
    // Starting from pixels shows that a cancelled A restores the unit it found rather than twips.
    f.printer.unit = PrintUnit::Pixels;
    f.dialogs.answer(answer::Cancel);
    // With the dialog cancelled, neither the text nor E reaches the printer.
    EXPECT_TRUE(f.print("Drucken\tab|A E\n").empty());
    EXPECT_EQ(f.var(kPrinterCancelVariable.str().c_str()), "1");
    EXPECT_EQ(f.printer.unit, PrintUnit::Pixels);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].kind, "printer");
}

TEST(Drucken, ConfirmedDialogSelectsTheChosenPrinter) {
    PrintFixture f;
    // The dialog answer names the printer in lower case yet selects "PDF", and its settings are
    // taken before the job opens.
    f.dialogs.answer(answer::Ok, "pdf");
    EXPECT_EQ(
        f.print("Drucken\tab|A\n"),
        (std::vector<std::string>{"select PDF", "settings", "open Test", "write [ab] at 0,0"}));
    EXPECT_EQ(f.var(kPrinterCancelVariable.str().c_str()), "0");
}

TEST(SelectPrinter, ComparesTheFirst31CharactersWithoutCase) {
    struct Case {
        const char* name;
        std::vector<std::string> log;
        int current;
    } cases[] = {
        {"PDF", {"select PDF"}, 1},
        {"laser im flur", {"select Laser im Flur"}, 0},
        {"Laser", {}, 0},  // no match: nothing changes
        {"Ein sehr langer Druckername mit x", {"select Ein sehr langer Druckername mit y"}, 2},
    };
    // A name that is only a prefix, such as "Laser", matches nothing and leaves both the log and
    // the selection untouched.
    for (const Case& c : cases) {
        PrintFixture f;
        // This third printer's name differs from the last case's only in its 33rd character, past
        // the 31 that are compared.
        f.printer.names.push_back("Ein sehr langer Druckername mit y");
        SelectPrinter(*f.rt, c.name);
        EXPECT_EQ(f.printer.log, c.log) << c.name;
        EXPECT_EQ(f.printer.current, c.current) << c.name;
    }
}

TEST(SelectPrinter, NameTargetSelectsByName) {
    PrintFixture f;
    // Selecting by DRUCKER.NAME ends the open job first; "Fax" matches no printer and logs
    // nothing.
    EXPECT_EQ(f.print("Drucken\tab\nVariable\tDRUCKER.NAME=pdf\nVariable\tDRUCKER.NAME=Fax\n"),
              (std::vector<std::string>{"open Test", "write [ab] at 0,0", "end", "select PDF"}));
}

// Expected values follow from the fakes: SEITENBREITE 210 from the paper twips, BREITE 200 and the
// margins 5 and 4 from the page and offsets, FARBEN 2^24 for 24 bits, and the two-line text
// measures 2 × 2 mm wide and 2 × 4 mm high.
TEST(PrinterGroup, Items) {
    struct Case {
        const char* item;
        const char* expected;
    } cases[] = {
        {"NAME", "Laser im Flur"}, {"SEITENBREITE", "210"}, {"BREITE", "200"},
        {"RANDLINKS", "5"},        {"RANDOBEN", "4"},       {"PIXELPERMM", "23,6220470833333"},
        {"TEXTBREITE ab¶c", "4"},  {"TEXTHÖHE ab¶c", "8"},  {"KOPIEN", "1"},
        {"TREIBER", "Treiber"},    {"FARBEN", "16777216"},
    };
    for (const Case& c : cases) {
        PrintFixture f;
        // The listing and the expected value both pass through test::cp, so the non-ASCII item
        // names and results are compared in the same form.
        f.loadCurrent(test::cp(std::string("Variable\tv=[DRUCKER.") + c.item + "]\n"));
        f.run();
        EXPECT_EQ(f.var("v"), test::cp(c.expected)) << c.item;
    }
}

TEST(PrinterGroup, OneBitPrinterCountsSixteenColours) {
    PrintFixture f;
    // One bit per pixel reports 16 colours, not 2.
    f.printer.bits = 1;
    f.print("Variable\tv=[DRUCKER.FARBEN]\n");
    EXPECT_EQ(f.var("v"), "16");
}

TEST(PrinterGroup, OrientationChangeEndsTheJobAndKeepsTheCopies) {
    PrintFixture f;
    f.printer.copies = 3;
    // Per the expected log, orientation 2 ends the job, sets the orientation and writes the copies
    // back; 7 logs nothing; STOPP ends with no job open and restores orientation 1, again keeping
    // the 3 copies.
    EXPECT_EQ(
        f.print("Drucken\tab\nVariable\tDRUCKER.AUSRICHTUNG=2\nVariable\tDRUCKER.AUSRICHTUNG=7\n"
                "Variable\tDRUCKER.STOPP=1\n"),
        (std::vector<std::string>{"open Test", "write [ab] at 0,0", "end", "set 1=2", "set 0=3",
                                  "end (none open)", "set 1=1", "set 0=3"}));
    EXPECT_EQ(f.printer.copies, 3);
}

}  // namespace
}  // namespace orbek
