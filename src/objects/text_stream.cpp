// TextStream: the file is read whole when opened for reading, and written through when opened
// for writing or appending; closing (or releasing the object) closes the file.
#include "objects/text_stream.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/cp1252.h"
#include "objects/fso_paths.h"
#include "objects/member_table.h"
#include "objects/value_convert.h"
#include "platform/file_attributes.h"

namespace orbek {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Turns UTF-16LE bytes into cp1252 text. A leading FF FE is skipped, each following byte pair is
// read low byte first as one code point, and a code point cp1252 lacks becomes '?'. The loop needs
// i + 1 inside the data, so a trailing odd byte is left out: FF FE 41 00 42 gives "A".
std::string decodeUtf16(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t cp =
            static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        const int b = codePointToCp1252(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

// The reverse of decodeUtf16, but without a byte-order mark. Each cp1252 byte becomes the low and
// then the high byte of its code point, so every character takes two bytes; openTextStream writes
// the mark once at the file's start.
std::string encodeUtf16(std::string_view text) {
    std::string out;
    for (char c : text) {
        const char32_t cp = cp1252ToCodePoint(static_cast<unsigned char>(c));
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>((cp >> 8) & 0xFF);
    }
    return out;
}

class TextStream final : public AutomationObject {
  public:
    // Releasing the last reference closes the file just as Close does.
    ~TextStream() override { close(); }
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "TextStream"; }

    // May be called more than once: with file already null only closed is set, so Close followed
    // by destruction closes the file once.
    void close() {
        if (file) std::fclose(file);
        // The pointer is only tested here, so markChanged runs only when a file was open; a
        // reading stream never has one.
        if (file) markChanged(path);
        file = nullptr;
        closed = true;
    }

    // Reading: the whole text and the position in it.
    std::string text;
    // Index into text of the next character to read; pos == text.size() is the end of stream.
    std::size_t pos = 0;
    // Writing: the open file.
    std::FILE* file = nullptr;
    // Kept so close() can pass it to markChanged.
    std::string path;
    // Set only for ForReading. Writes then fail with BadFileMode, and reads fail the same way on a
    // writing stream.
    bool reading = false;
    // Whether the file's bytes are UTF-16LE; set at open for both directions.
    bool unicode = false;
    // Set by close; every read or write member checks it first, but Line and Column do not.
    bool closed = false;
    // Both are 1-based and are advanced by reads and writes alike.
    std::int64_t line = 1, column = 1;

    // Encodes the text, then writes it with one fwrite. Only after a complete write does it
    // advance line and column, counting the cp1252 characters rather than the bytes. Each '\n'
    // starts a new line and every other character, '\r' included, moves the column on: writing
    // "ab\r\n" from column 1 passes 2, 3, 4, then goes to the next line at column 1.
    InvokeResult writeText(std::string_view t) {
        if (closed || reading) return InvokeResult::fail(automation_error::BadFileMode);
        const std::string bytes = unicode ? encodeUtf16(t) : std::string(t);
        // An empty text writes nothing. fwrite need not set errno, so EIO is reported when errno
        // is 0.
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return failWithErrno(errno ? errno : EIO);
        for (char c : t) {
            if (c == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return {};
    }

    // Shared guard of the read members. BadFileMode is checked before PastEndOfFile, so a read on
    // an exhausted stream fails, while AtEndOfStream reports true instead.
    InvokeResult canRead() const {
        if (closed || !reading) return InvokeResult::fail(automation_error::BadFileMode);
        if (pos >= text.size()) return InvokeResult::fail(automation_error::PastEndOfFile);
        return {};
    }

    // Moves over `n` characters, counting lines and columns.
    std::string take(std::size_t n) {
        // Clamped to what is left: with pos 8 in a 10-character text, take(5) gives 2 characters
        // and leaves pos at 10.
        n = std::min(n, text.size() - pos);
        std::string out = text.substr(pos, n);
        // Counted as in writeText: a '\r' moves the column, and only '\n' starts a line.
        for (char c : out) {
            if (c == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        pos += n;
        return out;
    }

    // The rest of the current line; the line end (CR LF, LF or CR) is passed over.
    std::string takeLine() {
        // Scans to the first CR or LF, which the line text excludes. For "ab\r\ncd" at pos 0, out
        // is "ab" and the column gains 2; the CR LF pair is then passed as one line end, so pos
        // becomes 4, the line goes up by one and the column is 1.
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        std::string out = text.substr(pos, end - pos);
        column += static_cast<std::int64_t>(out.size());
        pos = end;
        // At the end of the text with no line end, the line stays the same and only the column
        // moves.
        if (pos < text.size()) {
            // A lone CR or LF advances pos by one; a CR followed by LF advances it by two.
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
            ++pos;
            ++line;
            column = 1;
        }
        return out;
    }
};

// Success with an empty Value unless one is given; members that return nothing use it bare.
InvokeResult ok(Value v = {}) {
    InvokeResult r;
    r.value = std::move(v);
    return r;
}

InvokeResult readChars(TextStream& s, Arguments& a) {
    std::int32_t n = 0;
    // toInt32 rounds the count, and its errors come before the mode check, so a bad argument on a
    // closed stream reports the argument error.
    if (const int e = toInt32(a[0], n)) return InvokeResult::fail(e);
    if (n < 0) return InvokeResult::fail(automation_error::InvalidCall);
    if (InvokeResult r = s.canRead(); !r.ok()) return r;
    // Fewer characters come back when the text ends first.
    return ok(s.take(static_cast<std::size_t>(n)));
}

InvokeResult readAll(TextStream& s, Arguments&) {
    if (InvokeResult r = s.canRead(); !r.ok()) return r;
    // take clamps to what remains, so this returns the rest of the text from pos.
    return ok(s.take(s.text.size()));
}

InvokeResult readLine(TextStream& s, Arguments&) {
    if (InvokeResult r = s.canRead(); !r.ok()) return r;
    return ok(s.takeLine());
}

InvokeResult skip(TextStream& s, Arguments& a) {
    std::int32_t n = 0;
    if (const int e = toInt32(a[0], n)) return InvokeResult::fail(e);
    if (n < 0) return InvokeResult::fail(automation_error::InvalidCall);
    if (InvokeResult r = s.canRead(); !r.ok()) return r;
    // The same checks as Read; the skipped characters still count into Line and Column.
    s.take(static_cast<std::size_t>(n));
    return ok();
}

InvokeResult skipLine(TextStream& s, Arguments&) {
    if (InvokeResult r = s.canRead(); !r.ok()) return r;
    s.takeLine();
    return ok();
}

InvokeResult write(TextStream& s, Arguments& a) {
    // valueText gives "" for a value without text, such as an array. Write of one then writes
    // nothing, yet still fails on a reading or closed stream.
    InvokeResult r = s.writeText(valueText(a[0]));
    return r;
}

InvokeResult writeLine(TextStream& s, Arguments& a) {
    // The argument is optional; WriteLine with none writes CR LF alone.
    std::string t = a.empty() ? std::string() : valueText(a[0]);
    return s.writeText(t + std::string(kCrLf));
}

InvokeResult writeBlankLines(TextStream& s, Arguments& a) {
    std::int32_t n = 0;
    if (const int e = toInt32(a[0], n)) return InvokeResult::fail(e);
    if (n < 0) return InvokeResult::fail(automation_error::InvalidCall);
    std::string t;
    // n = 3 gives "\r\n\r\n\r\n"; n = 0 writes nothing but still checks the mode.
    for (std::int32_t i = 0; i < n; ++i) t += kCrLf;
    return s.writeText(t);
}

InvokeResult closeStream(TextStream& s, Arguments&) {
    s.close();
    return ok();
}

InvokeResult atEndOfStream(TextStream& s, Arguments&) {
    if (s.closed || !s.reading) return InvokeResult::fail(automation_error::BadFileMode);
    // Unlike the reads, there is no PastEndOfFile here: at the end this gives true.
    return ok(s.pos >= s.text.size());
}

InvokeResult atEndOfLine(TextStream& s, Arguments&) {
    if (s.closed || !s.reading) return InvokeResult::fail(automation_error::BadFileMode);
    // True at the end of the text as well; a CR or LF at pos means the current line has no more
    // characters.
    return ok(s.pos >= s.text.size() || s.text[s.pos] == '\r' || s.text[s.pos] == '\n');
}

// Neither checks mode or closed, so both still answer with the last counts after Close.
InvokeResult lineNumber(TextStream& s, Arguments&) { return ok(s.line); }
InvokeResult columnNumber(TextStream& s, Arguments&) { return ok(s.column); }

// Looked up by name in invoke. The last two numbers are 1 and 1 for each member whose handler
// reads a[0] unchecked, and 0 and 1 for WriteLine, whose handler tests a.empty().
const MemberTable<TextStream> kMembers = {
    {"Read", nullptr, readChars, nullptr, nullptr, 1, 1},
    {"ReadAll", nullptr, readAll, nullptr, nullptr, 0, 0},
    {"ReadLine", nullptr, readLine, nullptr, nullptr, 0, 0},
    {"Skip", nullptr, skip, nullptr, nullptr, 1, 1},
    {"SkipLine", nullptr, skipLine, nullptr, nullptr, 0, 0},
    {"Write", nullptr, write, nullptr, nullptr, 1, 1},
    {"WriteLine", nullptr, writeLine, nullptr, nullptr, 0, 1},
    {"WriteBlankLines", nullptr, writeBlankLines, nullptr, nullptr, 1, 1},
    {"Close", nullptr, closeStream, nullptr, nullptr, 0, 0},
    {"AtEndOfStream", atEndOfStream, nullptr, nullptr, nullptr, 0, 0},
    {"AtEndOfLine", atEndOfLine, nullptr, nullptr, nullptr, 0, 0},
    {"Line", lineNumber, nullptr, nullptr, nullptr, 0, 0},
    {"Column", columnNumber, nullptr, nullptr, nullptr, 0, 0},
};

InvokeResult TextStream::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kMembers.invoke(*this, member, kind, args);
}

// FF FE is the UTF-16LE byte-order mark; fewer than two bytes never match.
bool startsWithBom(const std::string& bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

}  // namespace

InvokeResult openTextStream(const std::string& linuxPath, int mode, bool create, int format,
                            bool overwrite) {
    // Only the three iomode values 1, 2 and 8 are accepted; any other number, including a
    // combination of them, fails.
    if (mode != iomode::ForReading && mode != iomode::ForWriting && mode != iomode::ForAppending)
        return InvokeResult::fail(automation_error::InvalidCall);
    struct stat st {};
    // Any stat failure counts as a missing file here; a later open reports the real errno.
    const bool exists = ::stat(linuxPath.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return InvokeResult::fail(automation_error::PermissionDenied);
    if (!exists && !create) return InvokeResult::fail(automation_error::FileNotFound);
    // Only ForWriting checks overwrite; ForAppending to an existing file goes on.
    if (exists && mode == iomode::ForWriting && !overwrite)
        return InvokeResult::fail(automation_error::FileExists);
    // Write protection is not checked when reading.
    if (exists && mode != iomode::ForReading && isWriteProtected(linuxPath))
        return InvokeResult::fail(automation_error::PermissionDenied);

    auto s = std::make_shared<TextStream>();
    s->path = linuxPath;
    if (mode == iomode::ForReading) {
        // With create, a missing file is made empty and then read. The stream starts at its end,
        // so the first read fails with PastEndOfFile.
        if (!exists) {
            std::FILE* f = std::fopen(linuxPath.c_str(), "wb");
            if (!f) return failWithErrno(errno);
            std::fclose(f);
        }
        // The whole file is read into memory. `in` closes when it leaves scope, so a reading
        // stream holds no open file.
        std::ifstream in(linuxPath, std::ios::binary);
        if (!in) return failWithErrno(errno ? errno : EACCES);
        std::ostringstream all;
        all << in.rdbuf();
        const std::string bytes = all.str();
        // True forces UTF-16 and UseDefault looks for the mark. False or any other value keeps the
        // bytes as they are, CR LF included.
        s->unicode =
            format == tristate::True || (format == tristate::UseDefault && startsWithBom(bytes));
        s->text = s->unicode ? decodeUtf16(bytes) : bytes;
        s->reading = true;
        return InvokeResult{Value(ObjectRef(s)), {}};
    }
    // A Unicode file being appended to keeps its encoding.
    bool unicode = format == tristate::True;
    // Only appending with UseDefault to an existing file inspects its first two bytes. ForWriting
    // empties the file and so inherits nothing, and a file shorter than two bytes counts as
    // cp1252.
    if (mode == iomode::ForAppending && exists && format == tristate::UseDefault) {
        std::ifstream in(linuxPath, std::ios::binary);
        char bom[2] = {};
        in.read(bom, 2);
        unicode = in.gcount() == 2 && startsWithBom(std::string(bom, 2));
    }
    s->file = std::fopen(linuxPath.c_str(), mode == iomode::ForWriting ? "wb" : "ab");
    if (!s->file) return failWithErrno(errno);
    s->unicode = unicode;
    // The mark goes only at the start of the file: always after ForWriting has emptied it, and on
    // append only when ftell reports position 0.
    if (unicode && (mode == iomode::ForWriting || std::ftell(s->file) == 0))
        std::fwrite("\xFF\xFE", 1, 2, s->file);
    // Called at open as well as at close, since "wb" has already emptied an existing file and "ab"
    // may have created one.
    markChanged(linuxPath);
    return InvokeResult{Value(ObjectRef(s)), {}};
}

}  // namespace orbek
