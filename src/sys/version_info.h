// The Windows version this runtime answers as, in one place. Scripts test the version to pick
// code paths written for a Windows family; this runtime behaves as Windows 7 of the NT family
// (version 6.1): WINVERSION reads 6,1, WINNT reads 1, and ADMINISTRATORRECHTE is the Linux
// answer (the effective user is root).
#pragma once

namespace orbek {

inline constexpr int kWindowsMajor = 6;
inline constexpr int kWindowsMinor = 1;

// `WindowsVersion`: major, ".", minor read back as a number (6.1; 10.0 reads 10).
float windowsVersion();
// `IsNTFamily`: always true here.
bool isNtFamily();

}  // namespace orbek
