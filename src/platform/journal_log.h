// Entries in the systemd journal through its native socket protocol, the Linux place of the
// application event log.
#pragma once

#include <string>
#include <string_view>

namespace orbek {

// Event types of the application log.
enum class LogEntryType { Information, Warning, Error };

// The socket the journal listens on; ORBEK_JOURNAL_SOCKET replaces it (tests point it at a
// socket of their own).
std::string journalSocketPath();

// The datagram for one entry: MESSAGE (UTF-8), PRIORITY (6 information, 4 warning, 3 error),
// SYSLOG_IDENTIFIER "orbek". Fields with a line break use the journal's length-prefixed form,
// so a message cannot add fields of its own.
std::string journalDatagram(std::string_view message, LogEntryType type);

// Sends one entry; false when the journal cannot be reached.
bool writeJournalEntry(std::string_view message, LogEntryType type);

}  // namespace orbek
