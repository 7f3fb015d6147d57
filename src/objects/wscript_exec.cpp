// WshScriptExec: the started program's pipes. Reads block until the program has written enough
// or closed its end, as they did on Windows; the program's UTF-8 output reaches the script as
// cp1252 text.
#include "objects/wscript_exec.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "base/cp1252.h"
#include "objects/member_table.h"
#include "objects/value_convert.h"
#include "platform/process_spawn.h"
#include "platform/system_error.h"

namespace orbek {

namespace {

// Status values.
constexpr int kRunning = 0, kFinished = 1;

// Success with an empty Value unless one is given.
InvokeResult ok(Value v = {}) {
    InvokeResult r;
    r.value = std::move(v);
    return r;
}

// The reading end of the program's output or error.
class PipeReader final : public AutomationObject {
  public:
    // Owns the descriptor: it is closed at the end of the stream or on release, whichever comes
    // first.
    explicit PipeReader(int descriptor) : fd(descriptor) {}
    ~PipeReader() override {
        if (fd >= 0) ::close(fd);
    }
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "TextStream"; }

    // Reads more into the buffer; false at the end of the stream.
    bool fill() {
        // After the end has been seen, fd is -1, so later calls return false at once without
        // reading.
        if (fd < 0) return false;
        char chunk[4096];
        for (;;) {
            // Blocks until the program writes or closes its end; each successful read adds at most
            // 4096 bytes and returns.
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                buffer.append(chunk, static_cast<std::size_t>(n));
                return true;
            }
            // A read cut short by a signal is retried. End of stream (0) and any other error both
            // close the descriptor, so an error looks the same as the end.
            if (n < 0 && errno == EINTR) continue;
            ::close(fd);
            fd = -1;
            return false;
        }
    }

    std::string take(std::size_t n) {
        // n counts bytes of the program's UTF-8 output, not cp1252 characters; substr and erase
        // clamp to the buffer, so a larger n takes all of it.
        std::string out = buffer.substr(0, n);
        buffer.erase(0, n);
        return utf8ToCp1252(out);
    }

    int fd;
    // Bytes already read but not yet handed out; the read members' size checks work on this.
    std::string buffer;
};

InvokeResult readAll(PipeReader& p, Arguments&) {
    // Waits until the program closes its output.
    while (p.fill()) {
    }
    return ok(p.take(p.buffer.size()));
}

InvokeResult readLine(PipeReader& p, Arguments&) {
    std::size_t nl;
    // Reads more only while the buffer has no '\n', so a line already buffered comes back without
    // blocking.
    while ((nl = p.buffer.find('\n')) == std::string::npos && p.fill()) {
    }
    if (nl == std::string::npos) {
        // At the end, text left without a line end is the last line; if nothing is left, the
        // result is PastEndOfFile.
        if (p.buffer.empty()) return InvokeResult::fail(automation_error::PastEndOfFile);
        return ok(p.take(p.buffer.size()));
    }
    // Takes everything through the '\n', then strips it and any CR before it: buffer "ab\r\ncd"
    // gives "ab" and keeps "cd".
    std::string line = p.take(nl + 1);
    line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return ok(line);
}

InvokeResult readChars(PipeReader& p, Arguments& a) {
    std::int32_t n = 0;
    if (const int e = toInt32(a[0], n)) return InvokeResult::fail(e);
    if (n < 0) return InvokeResult::fail(automation_error::InvalidCall);
    // Fills until n bytes are buffered or the stream ends; Read(0) returns "" without reading.
    while (p.buffer.size() < static_cast<std::size_t>(n) && p.fill()) {
    }
    return ok(p.take(static_cast<std::size_t>(n)));
}

// Blocks while the buffer is empty and the program is running without writing. Bytes that arrive
// stay in the buffer for the next read.
InvokeResult atEnd(PipeReader& p, Arguments&) { return ok(p.buffer.empty() && !p.fill()); }

const MemberTable<PipeReader> kReaderMembers = {
    {"ReadAll", nullptr, readAll, nullptr, nullptr, 0, 0},
    {"ReadLine", nullptr, readLine, nullptr, nullptr, 0, 0},
    {"Read", nullptr, readChars, nullptr, nullptr, 1, 1},
    {"AtEndOfStream", atEnd, nullptr, nullptr, nullptr, 0, 0},
};

InvokeResult PipeReader::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kReaderMembers.invoke(*this, member, kind, args);
}

// The writing end of the program's input.
class PipeWriter final : public AutomationObject {
  public:
    explicit PipeWriter(int descriptor) : fd(descriptor) {}
    // Releasing the writer closes the program's input, so a program reading its input to the end
    // sees it end.
    ~PipeWriter() override { close(); }
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "TextStream"; }
    // Can be called twice: the second call finds fd at -1.
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    InvokeResult write(std::string_view text) {
        if (fd < 0) return InvokeResult::fail(automation_error::BadFileMode);
        // Sent as UTF-8, the mirror of the readers' conversion.
        const std::string bytes = cp1252ToUtf8(text);
        // A program that has ended closed its input: the write fails with EPIPE, and the
        // signal that comes with it is taken here instead of ending the runtime.
        sigset_t pipeSignal, before;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        // SIGPIPE is blocked for this thread only, and only while writing; the previous mask is
        // restored before returning.
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
        std::size_t done = 0;
        bool failed = false;
        while (done < bytes.size()) {
            // Writes may be partial, so the loop goes on from done until every byte is sent.
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (errno == EPIPE) {
                    const timespec now{};
                    // The zero timeout takes the pending SIGPIPE without waiting, so it is not
                    // delivered when the mask is restored.
                    sigtimedwait(&pipeSignal, nullptr, &now);
                }
                failed = true;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        // Any failed write, a closed pipe included, reports PermissionDenied; bytes already sent
        // stay sent.
        if (failed) return InvokeResult::fail(automation_error::PermissionDenied);
        return ok();
    }
    int fd;
};

InvokeResult writeText(PipeWriter& w, Arguments& a) { return w.write(valueText(a[0])); }
InvokeResult writeLine(PipeWriter& w, Arguments& a) {
    // CR LF is added before the conversion, so the program receives the bytes 0D 0A.
    return w.write((a.empty() ? std::string() : valueText(a[0])) + "\r\n");
}
InvokeResult closeWriter(PipeWriter& w, Arguments&) {
    w.close();
    return ok();
}

const MemberTable<PipeWriter> kWriterMembers = {
    {"Write", nullptr, writeText, nullptr, nullptr, 1, 1},
    {"WriteLine", nullptr, writeLine, nullptr, nullptr, 0, 1},
    {"Close", nullptr, closeWriter, nullptr, nullptr, 0, 0},
};

InvokeResult PipeWriter::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kWriterMembers.invoke(*this, member, kind, args);
}

class ScriptExec final : public AutomationObject {
  public:
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "IWshExec"; }

    // Looks whether the program ended, and keeps its exit code when it did.
    bool ended() {
        // Once waitChild reports anything but Running, finished latches and the code is kept, so
        // the child is not asked again.
        if (!finished) {
            int code = 0;
            if (waitChild(pid, 0, code) != ChildState::Running) {
                finished = true;
                exitCode = code;
            }
        }
        return finished;
    }

    pid_t pid = 0;
    bool finished = false;
    int exitCode = 0;
    // Made once in execCommand. StdIn, StdOut and StdErr hand out these same objects on every
    // call, so each reference shares one buffer.
    ObjectRef in, out, err;
};

InvokeResult status(ScriptExec& e, Arguments&) {
    // Each call polls the program, so Status turns from 0 to 1 without any other call.
    return ok(static_cast<std::int64_t>(e.ended() ? kFinished : kRunning));
}
InvokeResult exitCode(ScriptExec& e, Arguments&) {
    // Refreshed first; while the program is still running, exitCode keeps its initial 0.
    e.ended();
    return ok(static_cast<std::int64_t>(e.exitCode));
}
InvokeResult processId(ScriptExec& e, Arguments&) { return ok(static_cast<std::int64_t>(e.pid)); }
InvokeResult stdIn(ScriptExec& e, Arguments&) { return ok(Value(e.in)); }
InvokeResult stdOut(ScriptExec& e, Arguments&) { return ok(Value(e.out)); }
InvokeResult stdErr(ScriptExec& e, Arguments&) { return ok(Value(e.err)); }
// Terminate ends the program at once; Linux cannot hand it an exit code of ours.
InvokeResult terminate(ScriptExec& e, Arguments&) {
    // Skipped once ended() has seen the program finish, so a pid that was already waited for is
    // not signalled.
    if (!e.ended()) ::kill(e.pid, SIGKILL);
    return ok();
}

const MemberTable<ScriptExec> kExecMembers = {
    {"Status", status, nullptr, nullptr, nullptr, 0, 0},
    {"ExitCode", exitCode, nullptr, nullptr, nullptr, 0, 0},
    {"ProcessID", processId, nullptr, nullptr, nullptr, 0, 0},
    {"StdIn", stdIn, nullptr, nullptr, nullptr, 0, 0},
    {"StdOut", stdOut, nullptr, nullptr, nullptr, 0, 0},
    {"StdErr", stdErr, nullptr, nullptr, nullptr, 0, 0},
    {"Terminate", nullptr, terminate, nullptr, nullptr, 0, 0},
};

InvokeResult ScriptExec::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kExecMembers.invoke(*this, member, kind, args);
}

}  // namespace

InvokeResult execCommand(ObjectServices& services, std::string_view commandLine) {
    // Without an exec service the call fails before any pipe is made.
    if (!services.exec) return InvokeResult::fail(automation_error::InvalidCall);
    int in[2], out[2], err[2];
    // O_CLOEXEC keeps these descriptors from staying open in programs run through exec; each
    // failure closes the pairs made before it.
    if (::pipe2(in, O_CLOEXEC) != 0) return InvokeResult::fail(automation_error::DeviceUnavailable);
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return InvokeResult::fail(automation_error::DeviceUnavailable);
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        return InvokeResult::fail(automation_error::DeviceUnavailable);
    }
    int error = 0;
    // The child is handed in[0], out[1] and err[1]. Our copies are closed right after, which lets
    // the readers see end of stream once the child's copies are gone.
    const int pid = services.exec(commandLine, in[0], out[1], err[1], error);
    // The child has its own copies; ours of its ends go.
    for (int fd : {in[0], out[1], err[1]}) ::close(fd);
    // A pid of 0 or less means failure; error carries the system error, which becomes the
    // automation error number and text.
    if (pid <= 0) {
        for (int fd : {in[1], out[0], err[0]}) ::close(fd);
        return InvokeResult::fail(systemErrorNumber(error), systemErrorText(error));
    }
    auto e = std::make_shared<ScriptExec>();
    e->pid = pid;
    // Each end we keep goes to one object, which closes it when released.
    e->in = std::make_shared<PipeWriter>(in[1]);
    e->out = std::make_shared<PipeReader>(out[0]);
    e->err = std::make_shared<PipeReader>(err[0]);
    return ok(Value(ObjectRef(e)));
}

}  // namespace orbek
