// `DateiSchreiben`: write a new file, append, write bytes at a position, or edit one line.
#include <cerrno>
#include <memory>
#include <string>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/compiled_line.h"
#include "interp/errors.h"
#include "interp/held_output_gate.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/held_output.h"
#include "platform/win_path.h"
#include "sys/file_commands.h"
#include "sys/file_io.h"
#include "sys/line_edit.h"
#include "sys/sys_state.h"
#include "vars/evaluator.h"
#include "vars/subst.h"
#include "vars/subst_plan.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kLineTooHigh{"Zeilennummer zu hoch"};
constexpr Cp1252Literal kWriteContext{"Datei schreiben"};

enum class WriteMode { Append, Binary, Before, After, Replace };

struct WriteOptions {
    WriteMode mode = WriteMode::Before;
    bool overwrite = false;  // L
    bool noBreak = false;    // N
    bool hasOffset = false;  // O
    std::int64_t offset = 0;
    bool hasLine = false;  // Z
    std::int32_t line = 0;
    bool hasPattern = false;  // T
    std::string pattern;
};

WriteOptions readOptions(Runtime& rt, std::string_view options) {
    WriteOptions o;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'L':
                o.overwrite = true;
                break;
            case 'A':
                o.mode = WriteMode::Append;
                break;
            case 'P':
                o.mode = WriteMode::Binary;
                break;
            case 'V':
                o.mode = WriteMode::Before;
                break;
            case 'H':
                o.mode = WriteMode::After;
                break;
            case 'R':
                o.mode = WriteMode::Replace;
                break;
            case 'N':
                o.noBreak = true;
                break;
            case 'O':
                o.hasOffset = true;
                o.offset = toInt32HalfEven(Rechne(rt, value));
                break;
            case 'Z':
                o.hasLine = true;
                o.line = toInt32HalfEven(Rechne(rt, value));
                break;
            case 'T':
                o.hasPattern = true;
                o.pattern = value;
                break;
            default:
                break;
        }
    }
    return o;
}

// Carries out the write; 0 or an errno value. `lineTooHigh` reports a line edit whose line
// number lies beyond the end (the file is left unchanged then).
int writeToFile(const std::string& path, const std::string& text, const WriteOptions& o,
                bool& lineTooHigh) {
    const std::string crlf = o.noBreak ? std::string() : std::string("\r\n");
    const bool append = o.mode == WriteMode::Append && !o.overwrite;
    if (append && appendHeld(path, text + crlf)) return 0;
    if (!FileExists(path, 22) || o.overwrite)
        return writeFileBytes(nativePath(path), text + crlf, false);
    const std::string native = nativePath(path);
    switch (o.mode) {
        case WriteMode::Append: {
            const int err = writeFileBytes(native, text + crlf, true);
            if (err == 0) holdForAppending(path, native);
            return err;
        }
        case WriteMode::Binary:
            // O is 1-based; without it, or with a value below 1, the bytes go to the end.
            return writeFileAt(native, text, o.hasOffset && o.offset >= 1 ? o.offset - 1 : -1);
        default:
            break;
    }
    LineEditRequest req;
    req.mode = o.mode == WriteMode::After     ? LineEditMode::After
               : o.mode == WriteMode::Replace ? LineEditMode::Replace
                                              : LineEditMode::Before;
    req.text = text;
    req.noBreak = o.noBreak;
    req.hasTargetLine = o.hasLine;
    req.targetLine = o.line;
    req.hasPattern = o.hasPattern;
    req.pattern = o.pattern;
    std::string content;
    if (const int err = readWholeFile(native, content)) return err;
    LineEditResult edited = editLines(content, req);
    if (edited.lineTooHigh) {
        lineTooHigh = true;
        return 0;
    }
    if (!edited.changed) return 0;  // no target: the file stays as it is, line ends included
    return replaceFileContent(native, edited.content);
}

// What a `DateiSchreiben` line keeps from its first run: the plans of its three fields, and its
// options once read when they are fixed text that needs no computing.
struct WriteLine : LineCache {
    SubstPlan file, text, options;
    bool optionsKept = false;
    WriteOptions kept;
};

// "file|text|options"; each field is substituted on its own, after the split, so that a "|"
// in a value cannot shift the fields.
void dateiSchreiben(Runtime& rt, std::string& parameter) {
    std::unique_ptr<WriteLine> spare;
    WriteLine* line = commandCache<WriteLine>(rt, cmd::DateiSchreiben);
    if (!line)
        line = &keepCommandCache(rt, cmd::DateiSchreiben, std::make_unique<WriteLine>(), spare);
    std::string_view p = parameter;
    const std::size_t bar1 = p.find('|');
    const std::size_t bar2 = bar1 == std::string_view::npos ? bar1 : p.find('|', bar1 + 1);
    std::string file, text, options;
    substPlanned(rt, p.substr(0, bar1), line->file, file);
    if (bar1 != std::string_view::npos) {
        substPlanned(rt,
                     p.substr(bar1 + 1, bar2 == std::string_view::npos ? bar2 : bar2 - bar1 - 1),
                     line->text, text);
        if (bar2 != std::string_view::npos)
            substPlanned(rt, p.substr(bar2 + 1), line->options, options);
    }
    if (rt.programEnded) return;
    WriteOptions read;
    if (!line->optionsKept) {
        read = readOptions(rt, options);
        // Offsets and line numbers are computed, so they are read anew every time.
        const bool fixed =
            bar2 == std::string_view::npos || line->options.kind == SubstPlan::Kind::AsIs;
        if (fixed && !read.hasOffset && !read.hasLine && line != spare.get()) {
            line->kept = read;
            line->optionsKept = true;
        }
    }
    const WriteOptions& o = line->optionsKept ? line->kept : read;
    bool lineTooHigh = false;
    int err = 0;
    try {
        err = writeToFile(file, text, o, lineTooHigh);
    } catch (...) {
        err = ENOMEM;
    }
    if (lineTooHigh) {
        RaiseError(rt, kLineTooHigh.view(), kWriteContext.view(), false);
        return;
    }
    if (err != 0) reportFileWriteFailure(rt, file, err);
}

}  // namespace

void registerFileWriteCommand(CommandTable& table) {
    table.add(cmd::DateiSchreiben, dateiSchreiben);
}

}  // namespace orbek
