// The error numbers and German texts of the automation layer (438 no such member, 450 arguments
// do not fit, 429 cannot create …), which objects raise and scripts see in their error boxes.
#pragma once

#include <string>

namespace orbek {

namespace automation_error {
inline constexpr int InvalidCall = 5, Overflow = 6, OutOfRange = 9, TypeMismatch = 13,
                     BadFileName = 52, FileNotFound = 53, BadFileMode = 54, FileExists = 58,
                     PastEndOfFile = 62, DeviceUnavailable = 68, PermissionDenied = 70,
                     DriveNotReady = 71, PathAccess = 75, PathNotFound = 76, ObjectRequired = 424,
                     CannotCreate = 429, NoSuchMember = 438, WrongArguments = 450, KeyInUse = 457,
                     ElementNotFound = 32811;
}

// The German text of an automation error number; "Automatisierungsfehler" for a number that
// has none of its own.
std::string automationErrorText(int number);

}  // namespace orbek
