// Small readers of Linux's own sources (/proc, /sys, files of /etc) shared by the class
// providers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/wmi_types.h"

namespace orbek::wmisrc {

// The whole file, "" when it cannot be read.
std::string readAll(const std::string& path);
// The file's first line without its line end; false when the file cannot be read.
bool readLine(const std::string& path, std::string& line);
// A value of a "Key: value" file such as /proc/meminfo (the value trimmed), "" when absent.
std::string field(std::string_view text, std::string_view key);
// The leading number of a text, 0 without one.
long long number(std::string_view text);
// The text of a file in /sys as a cp1252 value, null when the file cannot be read.
WmiValue sysText(const std::string& path);
// The host name as the system reports it.
std::string hostName();
// The time the system started, in seconds since 1970 (btime of /proc/stat).
long long bootTime();
// A UTF-8 text as a cp1252 value.
WmiValue text(std::string_view utf8);

// The providers, one per group of classes.
std::vector<WmiClass> systemClasses();   // operating system, computer, processor, BIOS, battery
std::vector<WmiClass> processClasses();  // processes, services
std::vector<WmiClass> storageNetworkClasses();  // logical disks, network adapters
std::vector<WmiClass> accountClasses();         // user accounts, environment

}  // namespace orbek::wmisrc
