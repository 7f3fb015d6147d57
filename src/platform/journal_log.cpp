// The journal's native protocol: one datagram of NAME=value lines per entry.
#include "platform/journal_log.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orbek {

namespace {

void addField(std::string& out, std::string_view name, std::string_view value) {
    out.append(name);
    if (value.find('\n') == std::string_view::npos) {
        out += '=';
        out.append(value);
        out += '\n';
        return;
    }
    // NAME, newline, the length as 64-bit little endian, the bytes, newline.
    out += '\n';
    std::uint64_t n = value.size();
    for (int i = 0; i < 8; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
    out.append(value);
    out += '\n';
}

}  // namespace

std::string journalSocketPath() {
    if (const char* p = std::getenv("ORBEK_JOURNAL_SOCKET"); p && *p) return p;
    return "/run/systemd/journal/socket";
}

std::string journalDatagram(std::string_view message, LogEntryType type) {
    std::string d;
    addField(d, "MESSAGE", message);
    addField(d, "PRIORITY",
             type == LogEntryType::Error     ? "3"
             : type == LogEntryType::Warning ? "4"
                                             : "6");
    addField(d, "SYSLOG_IDENTIFIER", "orbek");
    return d;
}

bool writeJournalEntry(std::string_view message, LogEntryType type) {
    const std::string path = journalSocketPath();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const std::string d = journalDatagram(message, type);
    const ssize_t sent = ::sendto(fd, d.data(), d.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    return sent == static_cast<ssize_t>(d.size());
}

}  // namespace orbek
