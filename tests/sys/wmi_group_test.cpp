// The WMI group read from scripts, its values checked against what Linux itself reports.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/win_path.h"
#include "platform/wmi_types.h"
#include "support/test_support.h"

namespace orbek {
namespace {

class WmiGroupTest : public ::testing::Test {
  protected:
    // Runs the lines and returns the fixture; each line is "name=value" of a Variable command.
    void run(const std::string& listing) {
        fixture_ = std::make_unique<test::RuntimeFixture>();
        fixture_->load(listing);
        fixture_->run();
    }
    std::string var(const char* name) const { return fixture_->rt->vars.GetVar(name); }
    std::unique_ptr<test::RuntimeFixture> fixture_;
};

std::string meminfoKb(const std::string& key) {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) {
            std::istringstream s(line.substr(key.size() + 1));
            long long kb = 0;
            s >> kb;
            return std::to_string(kb);
        }
    return "?";
}

std::string ownExeName() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    const std::string p(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    return p.substr(p.rfind('/') + 1);
}

TEST_F(WmiGroupTest, ItemsWithoutResultsAndConnections) {
    struct Case {
        const char* bracket;
        const char* value;
    } cases[] = {
        {"[WMI.ANZAHL]", "0"},
        {"[WMI.ELEMENT(1)]", ""},
        {"[WMI.INITIALISIERT]", "1"},  // the first use connects to this computer
        {"[WMI.COMPUTER .]", "1"},
        {"[WMI.COMPUTER localhost]", "1"},
        {"[WMI.COMPUTER fremder-rechner]", "0"},
        {"[WMI.INITIALISIERUNG winmgmts:{impersonationLevel=impersonate}!\\\\.\\root\\cimv2]", "1"},
        {"[WMI.INITIALISIERUNG winmgmts:\\\\.\\root\\default]", "0"},
        {"[WMI.INITIALISIERUNG winmgmts:]", "1"},
        {"[WMI.INITIALISIERUNG blah:]", "0"},
        {"[WMI.UNBEKANNT]", ""},
        {"[WMI.WERT Win32_OperatingSystem.Caption]", ""},  // the argument must be in parentheses
        {"[WMI.ABFRAGE(SELECT * FROM)]", "0"},
        {"[WMI.ABFRAGE(SELECT Unsinn FROM Win32_Process)]", "0"},
        {"[WMI.ABFRAGE Win32_Unbekannt]", "0"},
        {"[WMI.ABFRAGE(SELECT * FROM Win32_Process WHERE Name = 'gibt-es-nicht-xyz')]", "0"},
    };
    for (const Case& c : cases) {
        run(std::string("Variable\tx=") + c.bracket + "\n");
        EXPECT_EQ(var("x"), c.value) << c.bracket;
    }
}

TEST_F(WmiGroupTest, EmptyMonikerLeavesNoConnectionUntilTheNextSucceeds) {
    run("Variable\ta=[WMI.INITIALISIERUNG]\nVariable\tb=[WMI.INITIALISIERT]\n"
        "Variable\tc=[WMI.ABFRAGE Win32_Process]\nVariable\td=[WMI.KLASSEN]\n"
        "Variable\te=[WMI.WERT(Win32_OperatingSystem.Caption)]\n"
        "Variable\tf=[WMI.COMPUTER .]\nVariable\tg=[WMI.ABFRAGE Win32_OperatingSystem]\n");
    EXPECT_EQ(var("a"), "0");
    EXPECT_EQ(var("b"), "0");
    EXPECT_EQ(var("c"), "0");
    EXPECT_EQ(var("d"), "0");
    EXPECT_EQ(var("e"), "");
    EXPECT_EQ(var("f"), "1");
    EXPECT_EQ(var("g"), "1");
}

TEST_F(WmiGroupTest, ProcessQueryFindsThisProcess) {
    const std::string pid = std::to_string(::getpid());
    run("Variable\tn=[WMI.ABFRAGE(Select Name, ProcessId from Win32_Process where ProcessId = " +
        pid +
        ")]\n"
        "Variable\tname=[WMI.ELEMENT(1).NAME]\nVariable\tdefault=[WMI.ELEMENT(1)]\n"
        "Variable\tpid=[WMI.ELEMENT(1).ProcessId]\nVariable\tbound=[WMI.ELEMENT(1).NAME(?)]\n"
        "Variable\tpath=[WMI.ELEMENT(1).EXECUTABLEPATH]\nVariable\tnone=[WMI.ELEMENT(2).NAME]\n"
        "Variable\tmissing=[WMI.ELEMENT(1).GIBTESNICHT]\n"
        "Variable\tall=[WMI.ABFRAGE Win32_Process]\n"
        "Variable\tsame=[WMI.ABFRAGE(Select * from Win32_Process)]\n");
    EXPECT_EQ(var("n"), "1");
    EXPECT_EQ(var("name"), ownExeName());
    EXPECT_EQ(var("default"), ownExeName());
    EXPECT_EQ(var("pid"), pid);
    EXPECT_EQ(var("bound"), "-1");
    char buf[4096];
    const ssize_t len = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    EXPECT_EQ(var("path"), std::string(buf, static_cast<std::size_t>(len)));
    EXPECT_EQ(var("none"), "");
    EXPECT_EQ(var("missing"), "");
    EXPECT_GE(std::stoi(var("all")), 2);  // at least this process and its parent
    // The processes can change between the two queries; the counts are close.
    EXPECT_NEAR(std::stoi(var("all")), std::stoi(var("same")), 5);
}

TEST_F(WmiGroupTest, ValuesAgreeWithProcAndStatvfs) {
    run("Variable\tmem=[WMI.WERT(Win32_OperatingSystem.TotalVisibleMemorySize)]\n"
        "Variable\tprimary=[WMI.WERT(Win32_OperatingSystem.Primary)]\n"
        "Variable\twin=[WMI.WERT(Win32_OperatingSystem.WindowsDirectory)]\n"
        "Variable\tn=[WMI.ABFRAGE(SELECT * FROM Win32_LogicalDisk WHERE DeviceID = 'Z:')]\n"
        "Variable\tsize=[WMI.ELEMENT(1).Size]\n"
        "Variable\tbytes=[WMI.WERT(Win32_ComputerSystem.TotalPhysicalMemory)]\n"
        "Variable\tlo=[WMI.ABFRAGE(SELECT * FROM Win32_NetworkAdapterConfiguration WHERE "
        "Description = 'lo')]\n"
        "Variable\tipmax=[WMI.ELEMENT(1).IPADDRESS(?)]\nVariable\tip=[WMI.ELEMENT(1).IPADDRESS]\n"
        "Variable\tip0=[WMI.ELEMENT(1).IPADDRESS(0)]\nVariable\tip99=[WMI.ELEMENT(1).IPADDRESS(99)]"
        "\n"
        "Variable\tenabled=[WMI.ELEMENT(1).IPEnabled]\n");
    EXPECT_EQ(var("mem"), meminfoKb("MemTotal"));
    EXPECT_EQ(var("bytes"), std::to_string(std::stoll(meminfoKb("MemTotal")) * 1024));
    EXPECT_EQ(var("primary"), "Wahr");
    EXPECT_EQ(var("win"), WindowsFolder());
    EXPECT_EQ(var("n"), "1");
    struct statvfs fs {};
    ASSERT_EQ(::statvfs("/", &fs), 0);
    EXPECT_EQ(var("size"), std::to_string(static_cast<long long>(fs.f_blocks) *
                                          static_cast<long long>(fs.f_frsize)));
    ASSERT_EQ(var("lo"), "1");
    EXPECT_GE(std::stoi(var("ipmax")), 0);
    EXPECT_EQ(var("ip"), "127.0.0.1");  // an empty index reads element 0
    EXPECT_EQ(var("ip0"), "127.0.0.1");
    EXPECT_EQ(var("ip99"), "");
    EXPECT_EQ(var("enabled"), "Wahr");
}

TEST_F(WmiGroupTest, ClassAndPropertyListings) {
    run("Variable\tk=[WMI.KLASSEN]\nVariable\tk1=[WMI.ELEMENT(1).KLASSENNAME]\n"
        "Variable\tp=[WMI.EIGENSCHAFTEN Win32_Process]\nVariable\tp1=[WMI.ELEMENT(1)]\n"
        "Variable\tp3type=[WMI.ELEMENT(3).CIMTYPE]\nVariable\tstill=[WMI.INITIALISIERT]\n"
        "Variable\tq=[WMI.ABFRAGE Win32_OperatingSystem]\n"
        "Variable\tbad=[WMI.EIGENSCHAFTEN Win32_Unbekannt]\nVariable\tafter=[WMI.ANZAHL]\n");
    EXPECT_EQ(var("k"), std::to_string(wmiClasses().size()));
    EXPECT_EQ(var("k1"), std::string(wmiClasses().front().name));
    const WmiClass* process = findWmiClass("win32_process");
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(var("p"), std::to_string(process->properties.size()));
    EXPECT_EQ(var("p1"), "Name");
    EXPECT_EQ(var("p3type"), "19");  // ProcessId is a uint32
    EXPECT_EQ(var("still"), "1");    // back on the namespace after the class
    EXPECT_EQ(var("q"), "1");
    EXPECT_EQ(var("bad"), "0");
    EXPECT_EQ(var("after"), "0");
    for (const char* name :
         {"Win32_OperatingSystem", "Win32_ComputerSystem", "Win32_Processor", "Win32_LogicalDisk",
          "Win32_Process", "Win32_Service", "Win32_NetworkAdapterConfiguration", "Win32_BIOS",
          "Win32_Battery", "Win32_UserAccount", "Win32_Environment"})
        EXPECT_NE(findWmiClass(name), nullptr) << name;
}

TEST_F(WmiGroupTest, AccountsAndEnvironmentComeFromTheSystem) {
    test::ScopedEnv env;
    env.set("ORBEK_WMI_PROBE", "Wert mit Leerzeichen");
    run("Variable\tn=[WMI.ABFRAGE(SELECT * FROM Win32_Environment WHERE Name = "
        "'ORBEK_WMI_PROBE')]\nVariable\tv=[WMI.ELEMENT(1).VariableValue]\n"
        "Variable\tu=[WMI.ABFRAGE(SELECT * FROM Win32_UserAccount WHERE Name = 'root')]\n"
        "Variable\tsid=[WMI.ELEMENT(1).SID]\n");
    EXPECT_EQ(var("n"), "1");
    EXPECT_EQ(var("v"), "Wert mit Leerzeichen");
    EXPECT_EQ(var("u"), "1");
    EXPECT_EQ(var("sid"), "S-1-22-1-0");
}

TEST_F(WmiGroupTest, TheServiceClassReadsItsSource) {
    setServiceSource([] {
        ServiceRecord a{"ssh", "OpenBSD Secure Shell server", "Running", "Auto", "", 42};
        ServiceRecord b{
            "cron", "Regular background program processing daemon", "Stopped", "Manual", "", 0};
        return std::vector<ServiceRecord>{a, b};
    });
    run("Variable\tall=[WMI.ABFRAGE Win32_Service]\n"
        "Variable\trunning=[WMI.ABFRAGE(Select Name from Win32_Service where State = 'Running')]\n"
        "Variable\tname=[WMI.ELEMENT(1).NAME]\nVariable\tpid=[WMI.ELEMENT(1).PROCESSID]\n"
        "Variable\tstarted=[WMI.ELEMENT(1).STARTED]\n");
    setServiceSource(nullptr);
    EXPECT_EQ(var("all"), "2");
    EXPECT_EQ(var("running"), "1");
    EXPECT_EQ(var("name"), "ssh");
    EXPECT_EQ(var("pid"), "42");
    EXPECT_EQ(var("started"), "Wahr");
}

}  // namespace
}  // namespace orbek
