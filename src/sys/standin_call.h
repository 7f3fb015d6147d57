// What a native stand-in for a Win32 function sees of its call: the argument records of the
// current call and the runtime. An address is only ever an argument record of this call: a
// number the script wrote is never taken for an address, so a stand-in cannot reach memory
// outside the call's own texts, buffers and cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/dll_call_text.h"

namespace orbek {

class Runtime;

// One argument of a call as it is handed over.
struct DllCallArgument {
    DllArgument spec;
    bool byAddress = false;  // numbers with a variable, texts and buffers
    std::int64_t value = 0;  // a number's value (sign-extended, a byte 0 … 255)
    // The cell behind a number handed by address. Pointer-sized and zeroed, so a function that
    // writes a wider value than the kind still stays inside it.
    alignas(8) unsigned char cell[8] = {};
    std::string bytes;  // the memory behind a text, buffer or raw text
    bool isBytes() const {
        return spec.kind == DllArgKind::Text || spec.kind == DllArgKind::Buffer ||
               spec.kind == DllArgKind::Raw;
    }
};

class StandInCall {
  public:
    StandInCall(Runtime& runtime, std::vector<DllCallArgument>& arguments)
        : rt(runtime), args_(arguments) {}

    Runtime& rt;

    std::size_t count() const { return args_.size(); }
    // A number argument: its value, or the value in its cell. 0 for texts and missing ones.
    std::int64_t number(std::size_t i) const;
    // True when the argument is missing or the number 0 by value: a null address.
    bool isNull(std::size_t i) const;
    // The text of a text, buffer or raw argument up to its first NUL; nothing for a number.
    std::optional<std::string> text(std::size_t i) const;
    // The bytes of a text, buffer or raw argument (nullptr for numbers): the memory a function
    // may write into and that RtlMoveMemory copies between.
    std::string* memory(std::size_t i);
    // Writes a text and its terminating NUL into a byte argument, cut to fit. False when the
    // argument has no memory.
    bool writeText(std::size_t i, std::string_view s);
    // Writes bytes at an offset into a byte argument, cut to fit.
    bool writeBytes(std::size_t i, std::size_t offset, std::string_view bytes);
    // Writes a number into the cell of a number handed by address (an out-parameter), or as
    // little-endian bytes into a byte argument. False for a number by value.
    bool writeNumber(std::size_t i, std::int64_t v, std::size_t width = 4);

    // GetLastError's value after this call.
    void setLastError(std::uint32_t code);
    // The Windows error code for an errno value.
    static std::uint32_t winErrorOf(int err);

  private:
    std::vector<DllCallArgument>& args_;
};

// A Win32 function of the stand-in table.
struct StandIn {
    const char* name;  // the export, letter case as Windows spells it
    std::int64_t (*call)(StandInCall&);
    const char* meaning;  // what it does on Linux, in one line
};

struct StandInLibrary {
    const char* name;  // lower case, without ".dll"
    const std::vector<StandIn>* functions;
};

// The library of that base name ("KERNEL32.DLL", "user32"); nullptr when we have none.
const StandInLibrary* findStandInLibrary(std::string_view name);
const StandIn* findStandIn(const StandInLibrary& library, std::string_view function);
// Every library with its functions, for the documentation listing.
const std::vector<StandInLibrary>& standInLibraries();

}  // namespace orbek
