// Starting and waiting for programs, and the process table from /proc.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/process_spawn.h"
#include "platform/process_table.h"
#include "support/test_support.h"

namespace orbek {
namespace {

std::string helper() { return std::string(ORBEK_BINARY_DIR) + "/orbek_print_args"; }

int waitFor(pid_t pid) {
    int code = -1;
    for (int i = 0; i < 100; ++i)
        if (waitChild(pid, 100, code) != ChildState::Running) break;
    return code;
}

TEST(ProcessSpawn, ArgumentsReachTheProgramUntouched) {
    test::TempDir dir;
    test::ScopedEnv env;
    env.set("ORBEK_ARGS_OUT", dir.file("args.txt"));
    env.set("ORBEK_ARGS_EXIT", "7");
    SpawnRequest r;
    r.program = helper();
    r.args = {"a b", "$HOME", "*", "; echo x"};
    r.workingFolder = dir.path();
    const SpawnResult s = spawnProgram(r);
    ASSERT_GT(s.pid, 0);
    EXPECT_EQ(waitFor(s.pid), 7);
    EXPECT_EQ(test::readFile(dir.file("args.txt")),
              "cwd=" + dir.path() + "\na b\n$HOME\n*\n; echo x\n");
}

TEST(ProcessSpawn, FailuresReportTheirError) {
    test::TempDir dir;
    // A text of shell commands marked executable is not run through a shell.
    test::writeFile(dir.file("script"), "touch " + dir.file("pwned") + "\n");
    ::chmod(dir.file("script").c_str(), 0755);
    test::writeFile(dir.file("plain"), "data");
    ::chmod(dir.file("plain").c_str(), 0644);
    struct Row {
        std::string program;
        int error;
    } rows[] = {
        {"/nonexistent/program", ENOENT},
        {dir.file("plain"), EACCES},
        {dir.file("script"), ENOEXEC},
        {"", ENOENT},
    };
    for (const Row& r : rows) {
        SpawnRequest q;
        q.program = r.program;
        const SpawnResult s = spawnProgram(q);
        EXPECT_EQ(s.pid, 0) << r.program;
        EXPECT_EQ(s.error, r.error) << r.program;
    }
    ::usleep(100000);
    EXPECT_NE(::access(dir.file("pwned").c_str(), F_OK), 0);
}

TEST(ProcessSpawn, WaitingReportsRunningThenTheExitCode) {
    test::ScopedEnv env;
    env.set("ORBEK_ARGS_SLEEP", "400");
    env.set("ORBEK_ARGS_EXIT", "3");
    SpawnRequest r;
    r.program = helper();
    const SpawnResult s = spawnProgram(r);
    ASSERT_GT(s.pid, 0);
    int code = -1;
    EXPECT_EQ(waitChild(s.pid, 10, code), ChildState::Running);
    EXPECT_EQ(waitFor(s.pid), 3);
    // Reaped: a second wait knows nothing of it.
    EXPECT_EQ(waitChild(s.pid, 10, code), ChildState::Unknown);
}

TEST(ProcessTable, OwnProcessAsProcShowsIt) {
    ProcessRecord self;
    ASSERT_TRUE(readProcess(::getpid(), self));
    EXPECT_EQ(self.parent, ::getppid());
    EXPECT_EQ(self.uid, ::getuid());
    EXPECT_GE(self.threads, 1);
    EXPECT_EQ(self.exeName, "test_platform");
    bool listed = false;
    pid_t previous = 0;
    for (const ProcessRecord& p : listProcesses()) {
        EXPECT_GT(p.pid, previous);  // ascending order
        previous = p.pid;
        if (p.pid == ::getpid()) listed = true;
    }
    EXPECT_TRUE(listed);
    ProcessRecord none;
    EXPECT_FALSE(readProcess(0x3FFFFFFF, none));
}

TEST(ProcessTable, PriorityNumbersFromNiceAndScheduling) {
    struct Row {
        int nice;
        bool realtime;
        int number;
    } rows[] = {{0, false, 2}, {-5, false, 2}, {-6, false, 3}, {-20, false, 3}, {1, false, 0},
                {9, false, 0}, {10, false, 1}, {19, false, 1}, {0, true, 4}};
    for (const Row& r : rows) {
        ProcessRecord p;
        p.nice = r.nice;
        p.realtime = r.realtime;
        EXPECT_EQ(priorityNumberOf(p), r.number) << r.nice;
    }
}

TEST(ProcessTable, PriorityOfAChildChangesAndEndingIsLimitedToTheUser) {
    test::ScopedEnv env;
    env.set("ORBEK_ARGS_SLEEP", "5000");
    SpawnRequest r;
    r.program = helper();
    const SpawnResult s = spawnProgram(r);
    ASSERT_GT(s.pid, 0);
    EXPECT_TRUE(setPriorityNumber(s.pid, 1));
    ProcessRecord p;
    ASSERT_TRUE(readProcess(s.pid, p));
    EXPECT_EQ(priorityNumberOf(p), 1);
    EXPECT_FALSE(setPriorityNumber(s.pid, 5));  // not a priority number
    EXPECT_TRUE(endProcess(s.pid));
    EXPECT_EQ(waitFor(s.pid), 128 + 9);
    EXPECT_FALSE(endProcess(s.pid));  // gone
}

// A process of another user is never ended or changed, also when the runtime runs as root and
// the kernel would allow it.
TEST(ProcessTable, OtherUsersProcessesAreLeftAlone) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to start a process of another user";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        ::sleep(30);
        ::_exit(0);
    }
    // Wait until the child has taken the other identity.
    ProcessRecord p;
    for (int i = 0; i < 200 && (!readProcess(child, p) || p.uid != 65534); ++i) ::usleep(10000);
    ASSERT_EQ(p.uid, 65534u);
    EXPECT_FALSE(sameUserProcess(child));
    EXPECT_FALSE(endProcess(child));
    EXPECT_FALSE(setPriorityNumber(child, 1));
    ::usleep(50000);
    EXPECT_TRUE(readProcess(child, p)) << "the other user's process was ended";
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

}  // namespace
}  // namespace orbek
