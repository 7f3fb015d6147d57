// The webcam's session and device handling over fake devices: a bound device is reused, another
// device replaces it, failures are reported only while interrupt routines are enabled, and the
// program end lets go of everything.
#include "ui/webcam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/runtime.h"
#include "support/test_support.h"
#include "ui/graphics.h"

namespace orbek {
namespace {

// A picture buffer that only knows whether it holds a picture and whether it went to the
// clipboard.
class FakeBuffer : public PictureBuffer {
  public:
    bool filled = false;
    int clipboardCopies = 0;
    void reset(ColourNumber) override { filled = false; }
    bool present() const override { return filled; }
    int width() const override { return filled ? 1 : 0; }
    int height() const override { return filled ? 1 : 0; }
    ColourNumber pixel(int, int) const override { return 0; }
    void crop(PxRect) override {}
    std::vector<std::uint32_t> pixels() const override { return {}; }
    bool toClipboard() override { return ++clipboardCopies > 0; }
    bool loadFile(const std::string&) override { return false; }
    bool loadIconData(const std::string&, int) override { return false; }
    bool loadCard(int, int) override { return false; }
    bool loadProgramIcon() override { return false; }
    bool loadClipboard() override { return false; }
    bool loadDesktop() override { return false; }
    bool loadFileIcon(const std::string&, int) override { return false; }
    bool loadLinuxProgramIcon(const std::string&) override { return false; }
    bool loadSurface(DrawSurface&) override { return false; }
    void errorPicture(std::string_view) override {}
};

struct FakeDevices {
    bool canCreate = true;
    std::vector<int> present = {0, 1};
    int creates = 0, unbinds = 0, closes = 0;
    std::vector<int> binds;

    void install(Runtime& rt) {
        CaptureDevices& c = rt.graphics->capture;
        c.create = [this] {
            ++creates;
            return canCreate;
        };
        c.bind = [this](int index) {
            binds.push_back(index);
            for (int p : present)
                if (p == index) return true;
            return false;
        };
        c.unbind = [this] { ++unbinds; };
        c.grab = [](PictureBuffer& buf) {
            static_cast<FakeBuffer&>(buf).filled = true;
            return true;
        };
        c.close = [this] { ++closes; };
    }
};

TEST(Webcam, ADeviceIsBoundOnceAndReplacedByAnother) {
    test::RuntimeFixture f;
    f.rt->InterruptsEnabled = true;
    FakeDevices devices;
    devices.install(*f.rt);
    FakeBuffer buf;
    for (int index : {0, 0, 1, 0, 0}) EXPECT_TRUE(GetWebcamPicture(*f.rt, index, buf)) << index;
    EXPECT_EQ(devices.creates, 1);
    EXPECT_EQ(devices.binds, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(devices.unbinds, 2);
    EXPECT_EQ(buf.clipboardCopies, 5);
    EXPECT_TRUE(f.dialogs.shown.empty());

    for (auto& step : f.rt->endSteps) step(*f.rt);
    EXPECT_EQ(devices.unbinds, 3);
    EXPECT_EQ(devices.closes, 1);
    EXPECT_FALSE(f.rt->graphics->captureCreated);
    EXPECT_EQ(f.rt->graphics->captureBound, 0);
}

TEST(Webcam, FailuresAreReportedWhileInterruptRoutinesAreEnabled) {
    const struct {
        bool canCreate;
        int index;
        bool interrupts;
        const char* text;  // "" when nothing is shown
    } rows[] = {
        {false, 0, true, "Capture-Fenster konnte nicht erstellt werden"},     {false, 0, false, ""},
        {true, 4, true, "Capture-Gerät 4 konnte nicht eingebunden werden"},   {true, 4, false, ""},
        {true, -1, true, "Capture-Gerät -1 konnte nicht eingebunden werden"},
    };
    for (const auto& row : rows) {
        test::RuntimeFixture f;
        f.rt->InterruptsEnabled = row.interrupts;
        f.dialogs.answer(5);  // Ignore
        FakeDevices devices;
        devices.canCreate = row.canCreate;
        devices.install(*f.rt);
        FakeBuffer buf;
        EXPECT_FALSE(GetWebcamPicture(*f.rt, row.index, buf)) << row.text;
        EXPECT_FALSE(buf.present());
        if (*row.text == '\0') {
            EXPECT_TRUE(f.dialogs.shown.empty()) << row.index;
            continue;
        }
        ASSERT_EQ(f.dialogs.shown.size(), 1u) << row.text;
        EXPECT_NE(f.dialogs.shown[0].box.text.find(test::cp(row.text)), std::string::npos)
            << f.dialogs.shown[0].box.text;
        EXPECT_NE(f.dialogs.shown[0].box.title.find("Webcam-Bild"), std::string::npos);
    }
}

}  // namespace
}  // namespace orbek
