// TextStream of the file-system object: a text file read or written line by line, in the
// system code page (cp1252, CR LF) or as Unicode (UTF-16LE with its byte-order mark).
#pragma once

#include <string>

#include "objects/automation_object.h"

namespace orbek {

namespace iomode {
inline constexpr int ForReading = 1, ForWriting = 2, ForAppending = 8;
}
namespace tristate {
inline constexpr int UseDefault = -2, True = -1, False = 0;
}

// Opens `linuxPath` as a TextStream. `create` makes a missing file; `overwrite` (for writing)
// empties an existing one. Errors: 53 missing file, 58 existing file without `overwrite`,
// 70 read-only, 5 an unknown mode.
InvokeResult openTextStream(const std::string& linuxPath, int mode, bool create, int format,
                            bool overwrite = true);

}  // namespace orbek
