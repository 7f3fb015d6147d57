// The display check decides between Qt and terminal dialogs before Qt can end the process.
#include "app/display_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "support/test_support.h"

namespace orbek {
namespace {

// Makes a listening-free Unix socket file at `path`.
void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

TEST(DisplayCheck, SocketsDecide) {
    test::TempDir dir;
    makeSocket(dir.file("X5"));
    makeSocket(dir.file("wayland-1"));
    test::writeFile(dir.file("X6"), "not a socket");
    struct Row {
        const char* wayland;
        const char* x11;
        bool reachable;
    } rows[] = {
        {nullptr, ":5", true},        {nullptr, ":5.0", true},
        {nullptr, "unix:5", true},    {nullptr, ":6", false},
        {nullptr, ":7", false},       {nullptr, "", false},
        {nullptr, nullptr, false},    {nullptr, "localhost:10.0", true},
        {"wayland-1", nullptr, true}, {"wayland-2", nullptr, false},
        {"wayland-2", ":5", true},    {nullptr, ":x", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(displayReachable(r.wayland, r.x11, dir.path(), dir.path()), r.reachable)
            << (r.wayland ? r.wayland : "-") << " " << (r.x11 ? r.x11 : "-");
}

}  // namespace
}  // namespace orbek
