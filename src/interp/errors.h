// Reporting runtime errors: the plain question box `RaiseError` and `CallErrorIR`, which
// records the error for the script, runs its error routine and asks the user.
#pragma once

#include <string>
#include <string_view>

#include "base/cp1252.h"

namespace orbek {

class Runtime;

// The error routine a script gets unless `Optionen` L names another one.
inline constexpr std::string_view kDefaultErrorLabel = "Laufzeitfehler";

// Decisions of CallErrorIR (also the Handling values of the error record).
namespace handling {
inline constexpr int Silent = -1, Ask = 0, Cancelled = 2, Abort = 3, Retry = 4, Ignore = 5;
}

// Makes `err` (an errno value) the pending system error of the current command.
void setSystemError(Runtime& rt, int err);
// The pending system error's number as scripts see it (0 when none) and its description.
int pendingErrorNumber(const Runtime& rt);
std::string pendingErrorText(const Runtime& rt);

// A box "Fehler <kind> in Zeile <n>" with Abort, Retry and Ignore. Abort ends the program
// (without the end routine) and gives true; Retry makes the loop run the line again.
bool RaiseError(Runtime& rt, std::string_view text, std::string_view kind, bool onlyIfError);

// Records the error (FEHLER variables), runs the error routine, then asks the user unless the
// script chose silent handling. With `handleError`, Abort ends the program with the end
// routine and Retry runs the line again. Returns the decision (0 when nothing was asked).
int CallErrorIR(Runtime& rt, std::string_view text, std::string_view title, bool onlyIfError,
                bool handleError, int defaultNumber = 0, std::string_view defaultErrorText = {});

// Reports the evaluator's last division by zero as runtime error 11: the evaluated text, a line
// break and "Division durch 0", titled "Fehler beim Rechnen".
void reportDivisionByZero(Runtime& rt);

// Connects the reports of the lower layers (the evaluator's division by zero) to CallErrorIR.
void installErrorReporting(Runtime& rt);

}  // namespace orbek
