// `DateiLesen`: read lines, the first matching line, a byte range or the next line of a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/command_table.h"
#include "interp/compiled_line.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/system_error.h"
#include "platform/win_path.h"
#include "sys/file_commands.h"
#include "sys/file_io.h"
#include "sys/line_edit.h"
#include "sys/read_ahead.h"
#include "sys/sys_state.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kReadFailed{"Fehlschlag beim Lesen aus Datei"};
constexpr Cp1252Literal kFoundLineVar{"DateiSucheZeile"};
constexpr Cp1252Literal kNotFoundTitle{"Datei nicht gefunden"};
constexpr Cp1252Literal kPastEndTitle{"Einlesen hinter Dateiende"};
// Error numbers of the two failures the command itself detects.
constexpr int kFileNotFound = 53;
constexpr int kInputPastEnd = 62;
// Lines beyond this are not read.
constexpr std::int32_t kMaxReadLines = 1000000;

// Reads lines from a file descriptor from a byte offset on. A line ends at LF; a CR before it
// is part of the line end.
class LineReader {
  public:
    LineReader(int fd, std::int64_t offset) : fd_(fd), offset_(offset) {}
    bool next(std::string& line) {
        line.clear();
        for (;;) {
            const std::size_t nl = buf_.find('\n', pos_);
            if (nl != std::string::npos) {
                std::size_t end = nl;
                if (end > pos_ && buf_[end - 1] == '\r') --end;
                line.assign(buf_, pos_, end - pos_);
                offset_ += static_cast<std::int64_t>(nl + 1 - pos_);
                pos_ = nl + 1;
                return true;
            }
            if (eof_) {
                if (pos_ >= buf_.size()) return false;
                line.assign(buf_, pos_, std::string::npos);
                offset_ += static_cast<std::int64_t>(buf_.size() - pos_);
                pos_ = buf_.size();
                return true;
            }
            fill();
        }
    }
    // Byte offset (0-based) after the last line returned.
    std::int64_t offset() const { return offset_; }
    int error() const { return error_; }

  private:
    // Reads the next piece. Pieces start small and double: a read of the first lines must not
    // pay for 64 KiB of file, while a long scan soon reads big pieces.
    void fill() {
        buf_.erase(0, pos_);
        pos_ = 0;
        const std::size_t had = buf_.size();
        buf_.resize(had + piece_);
        const ssize_t n = ::pread(fd_, buf_.data() + had, piece_,
                                  static_cast<off_t>(offset_ + static_cast<std::int64_t>(had)));
        buf_.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
        if (n < 0 && errno == EINTR) return;
        if (n <= 0) {
            if (n < 0) error_ = errno;
            eof_ = true;
            return;
        }
        if (piece_ < kLargestPiece) piece_ *= 2;
    }

    static constexpr std::size_t kFirstPiece = 256;
    static constexpr std::size_t kLargestPiece = 65536;
    std::size_t piece_ = kFirstPiece;

    int fd_;
    std::int64_t offset_;  // file offset of buf_[pos_]
    std::string buf_;
    std::size_t pos_ = 0;
    bool eof_ = false;
    int error_ = 0;
};

struct ReadOptions {
    std::int32_t first = 0;   // Z
    std::int32_t count = 1;   // E
    bool hasPattern = false;  // T
    std::string pattern;
    std::int64_t offset = 0;  // O
    bool hasLength = false;   // L
    std::int64_t length = 0;
    bool next = false;  // N
};

// `computed` tells whether an option value went through the evaluator (Z, E, O, L), so that the
// options must be read anew on every run.
ReadOptions readOptions(Runtime& rt, std::string_view options, bool* computed = nullptr) {
    ReadOptions o;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'Z':
                o.first = toInt32HalfEven(Rechne(rt, value));
                break;
            case 'E':
                o.count = toInt32HalfEven(Rechne(rt, value));
                break;
            case 'T':
                o.hasPattern = true;
                o.pattern = value;
                break;
            case 'O':
                o.offset = toInt32HalfEven(Rechne(rt, value));
                break;
            case 'L':
                o.hasLength = true;
                o.length = toInt32HalfEven(Rechne(rt, value));
                break;
            case 'N':
                o.next = true;
                break;
            default:
                break;
        }
        if (computed && (letter == 'Z' || letter == 'E' || letter == 'O' || letter == 'L'))
            *computed = true;
    }
    return o;
}

bool isRegularFile(const std::string& linuxPath) {
    struct stat st {};
    return ::stat(linuxPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t fileSize(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

void setPosition(ReadCursor& c, std::int64_t zeroBasedOffset, std::int64_t size) {
    c.position = static_cast<std::int32_t>(std::min<std::int64_t>(zeroBasedOffset + 1, INT32_MAX));
    c.atEnd = zeroBasedOffset >= size;
}

// The next line after the cursor's position, with the handle kept open while lines are left.
// The lines come from the block read ahead; the file is looked at again only when something
// of ours may have changed it. 0 or an errno value.
int readNextLine(ReadCursor& c, ReadAhead& ahead, const std::string& native, std::string& text) {
    if (c.keptHandle < 0) {
        const int fd = openForReading(native);
        if (fd < 0) return -fd;
        c.keptHandle = fd;
        if (!ahead.attach(fd)) {
            const int err = errno;
            c.closeKept();
            return err;
        }
    } else if (!ahead.attachedTo(c.keptHandle)) {
        if (!ahead.attach(c.keptHandle)) return errno;
    } else if (const int err = ahead.recheckIfStale()) {
        return err;
    }
    const std::int64_t from = c.position > 0 ? c.position - 1 : 0;
    std::int64_t after = from;
    if (!ahead.lineAt(from, text, after)) text.clear();
    const int err = ahead.error();
    c.position =
        static_cast<std::int32_t>(std::min<std::int64_t>(std::max(after, from) + 1, INT32_MAX));
    c.atEnd = ahead.atEnd(c.position - 1);
    if (c.atEnd || err != 0) {
        c.closeKept();
        ahead.detach();
    }
    return err;
}

// A read without N. Returns 0, kInputPastEnd, or an errno value (negated, to tell it apart).
int readFromStart(Runtime& rt, ReadCursor& c, const std::string& native, const ReadOptions& o,
                  std::string& text) {
    const int fd = openForReading(native);
    if (fd < 0) return fd;
    const std::int64_t size = fileSize(fd);
    int result = 0;
    const std::int64_t length = o.hasLength ? o.length : size;
    if (o.offset > 0 && length > 0) {
        if (o.offset > size) {
            result = kInputPastEnd;
            setPosition(c, o.offset - 1, size);
        } else {
            const std::int64_t n = std::min(length, size - o.offset + 1);
            text.resize(static_cast<std::size_t>(n));
            const ssize_t got =
                ::pread(fd, text.data(), text.size(), static_cast<off_t>(o.offset - 1));
            if (got < 0) {
                result = -errno;
                text.clear();
            } else {
                text.resize(static_cast<std::size_t>(got));
            }
            setPosition(c, o.offset - 1 + static_cast<std::int64_t>(text.size()), size);
        }
        ::close(fd);
        return result;
    }
    LineReader reader(fd, 0);
    std::string line;
    std::int32_t number = 0;
    const std::int32_t last = o.first > 0 ? o.first + std::max(o.count, 1) - 1 : 0;
    bool first = true;
    while (number < kMaxReadLines && reader.next(line)) {
        ++number;
        if (o.hasPattern) {
            if (number >= o.first && lineMatches(line, o.pattern)) {
                text = line;
                rt.vars.SetVar(kFoundLineVar.view(), std::to_string(number));
                break;
            }
        } else if (o.first > 0 && number >= o.first) {
            if (!first) text += "\r\n";
            text += line;
            first = false;
            if (number >= last) break;
        }
    }
    if (reader.error() != 0) result = -reader.error();
    setPosition(c, reader.offset(), size);
    ::close(fd);
    return result;
}

// "variable=file|options".
// The parts of a `DateiLesen` parameter. A line whose parameter holds no bracket keeps them,
// with its options when they need no computing.
struct ReadLine : LineCache {
    std::string rest;  // the file name
    std::string options;
    VarRef target;
    bool optionsComputed = false;
    ReadOptions fixed;  // the options as read on the first run
};

// `fresh` tells that the parts were made just now, options included.
ReadLine& readLineParts(Runtime& rt, const std::string& parameter, std::unique_ptr<ReadLine>& spare,
                        bool& fresh) {
    fresh = false;
    if (ReadLine* kept = commandCache<ReadLine>(rt, cmd::DateiLesen)) return *kept;
    fresh = true;
    auto made = std::make_unique<ReadLine>();
    std::string name;
    made->rest = parameter;
    SplitVarName(made->rest, name);
    made->target = VarRef(trim(name));
    SplitLineO(made->rest, made->options, false);
    made->fixed = readOptions(rt, made->options, &made->optionsComputed);
    const CompiledLine* running = runningLineOf(rt, cmd::DateiLesen);
    if (!running || !running->parameterIsConstant()) {
        spare = std::move(made);
        return *spare;
    }
    return keepCommandCache(rt, cmd::DateiLesen, std::move(made), spare);
}

void dateiLesen(Runtime& rt, std::string& parameter) {
    std::unique_ptr<ReadLine> spare;
    bool fresh = false;
    ReadLine& line = readLineParts(rt, parameter, spare, fresh);
    const std::string& rest = line.rest;
    ReadOptions computedNow;
    const ReadOptions& o =
        fresh || !line.optionsComputed ? line.fixed : (computedNow = readOptions(rt, line.options));
    if (o.hasPattern) rt.vars.SetVar(kFoundLineVar.view(), "0");
    ReadCursor& c = rt.readCursor;
    // A sequential read of the file whose handle is kept: the name resolves as before while no
    // folder or attribute changed and the file is still there, so the lookup is skipped. That
    // it is still there needs no look while no command of ours touched a file since.
    ReadAhead& ahead = rt.sys->readAhead;
    if (o.next && c.keptHandle >= 0 && rest == c.lastName &&
        c.lastGeneration == pathFactsGeneration() && ahead.attachedTo(c.keptHandle) &&
        (ahead.upToDate() || isRegularFile(c.lastPath))) {
        std::string text;
        const int r = readNextLine(c, ahead, c.lastPath, text);
        if (r == 0) {
            rt.vars.SetVar(line.target, text);
            return;
        }
    }
    const std::string file = FindFile(rt, rest);

    std::string text;
    int number = 0;  // error number as scripts see it
    std::string title;
    if (file.empty() || !FileExists(file, 22)) {
        number = kFileNotFound;
        title = kNotFoundTitle.str();
    } else {
        const std::string native = nativePath(file);
        if (native != c.lastPath) {
            // Another file: a sequential read starts at its beginning, not at the position
            // the previous file was left at.
            c.closeKept();
            c.lastPath = native;
            c.position = 1;
            c.atEnd = false;
        }
        int r = 0;
        try {
            if (o.next) {
                r = -readNextLine(c, ahead, native, text);
                if (c.keptHandle >= 0) {
                    c.lastName = rest;
                    c.lastGeneration = pathFactsGeneration();
                }
            } else {
                c.closeKept();
                r = readFromStart(rt, c, native, o, text);
            }
        } catch (...) {
            r = -ENOMEM;
        }
        if (r == kInputPastEnd) {
            number = kInputPastEnd;
            title = kPastEndTitle.str();
        } else if (r < 0) {
            setSystemError(rt, -r);
            number = systemErrorNumber(-r);
            title = systemErrorText(-r);
        }
        if (number != 0) text.clear();
    }
    rt.vars.SetVar(line.target, text);
    if (number == 0) return;
    CallErrorIR(rt, kReadFailed.str() + "\r\n" + file, title, false, true, number, title);
}

}  // namespace

void registerFileReadCommand(CommandTable& table) { table.add(cmd::DateiLesen, dateiLesen); }

}  // namespace orbek
