// dlopen, dlsym and the guarded libffi call.
#include "platform/foreign_call.h"

#include <dlfcn.h>
#include <ffi.h>

#include <csetjmp>
#include <csignal>

#include "platform/held_output.h"

namespace orbek {

void* openSharedObject(const std::string& linuxPathOrName) {
    if (linuxPathOrName.empty()) return nullptr;
    // RTLD_LOCAL keeps the library's symbols out of the runtime's own look-ups.
    return ::dlopen(linuxPathOrName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void closeSharedObject(void* handle) {
    if (handle) ::dlclose(handle);
}

void* sharedObjectSymbol(void* handle, const std::string& name) {
    if (!handle || name.empty()) return nullptr;
    return ::dlsym(handle, name.c_str());
}

namespace {

// The signals a faulty foreign function raises on its own thread.
constexpr int kGuardedSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int kGuardCount = sizeof kGuardedSignals / sizeof kGuardedSignals[0];

thread_local sigjmp_buf* tGuard = nullptr;

void onFault(int sig) {
    if (tGuard) siglongjmp(*tGuard, sig);
    // Not inside a guarded call: fall back to the default action.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

ForeignCallResult callForeign(void* function, const std::vector<std::uint64_t>& cells) {
    ForeignCallResult result;
    if (!function) return result;
    // The function may read our files or end the process without returning.
    flushHeldOutput();
    const unsigned n = static_cast<unsigned>(cells.size());
    std::vector<ffi_type*> types(n, &ffi_type_uint64);
    std::vector<void*> values(n);
    // libffi reads each argument from the address given; the cells are copied so that the
    // caller's vector stays untouched whatever the function does.
    std::vector<std::uint64_t> copies(cells);
    for (unsigned i = 0; i < n; ++i) values[i] = &copies[i];
    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, n, &ffi_type_sint64, types.data()) != FFI_OK)
        return result;

    struct sigaction previous[kGuardCount];
    struct sigaction guard {};
    guard.sa_handler = onFault;
    sigemptyset(&guard.sa_mask);
    guard.sa_flags = SA_NODEFER;
    for (int i = 0; i < kGuardCount; ++i) ::sigaction(kGuardedSignals[i], &guard, &previous[i]);

    sigjmp_buf here;
    sigjmp_buf* outer = tGuard;
    ffi_arg ret = 0;
    const int sig = sigsetjmp(here, 1);
    if (sig == 0) {
        tGuard = &here;
        ffi_call(&cif, FFI_FN(function), &ret, values.data());
        result.completed = true;
        result.value = static_cast<std::int64_t>(ret);
    } else {
        result.signal = sig;
    }
    tGuard = outer;
    for (int i = 0; i < kGuardCount; ++i) ::sigaction(kGuardedSignals[i], &previous[i], nullptr);
    return result;
}

}  // namespace orbek
