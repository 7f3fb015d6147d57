// The oBD_* exports behind the plugin members.
#include "plugins/dll_plugin.h"

#include <cstdlib>

#include "base/crc32.h"
#include "base/text.h"
#include "platform/foreign_call.h"
#include "plugins/guarded_buffer.h"
#include "plugins/plugin_callback.h"
#include "plugins/plugin_texts.h"

namespace orbek {

namespace {

// Buffer capacities passed to the exports. Each GuardedBuffer sits directly before an inaccessible
// page, so a plugin that writes past its capacity faults instead of overwriting neighbouring
// memory.
constexpr std::size_t kKeywordSize = 100;
constexpr std::size_t kCommentSize = 1000;
constexpr std::size_t kDefaultParameterSize = 1000;
constexpr std::size_t kGroupSize = 100;
constexpr std::size_t kResultSize = 100000;

// Every export argument travels as a 64-bit cell. Pointers go by address and integers by their
// two's-complement bits, so -1 becomes all ones.
std::uint64_t cell(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
std::uint64_t cell(std::int64_t v) { return static_cast<std::uint64_t>(v); }

}  // namespace

// Example: keyword "X", number 3 and key "K" give the CRC-32 of the bytes "X|3|K".
std::int32_t pluginCheckValue(std::string_view keyword, int number, std::string_view key) {
    std::string bytes(keyword);
    bytes.append("|").append(std::to_string(number)).append("|").append(key);
    return crc32Signed(bytes);
}

std::string pluginKeyText() {
    // An unset setting and an empty one both fall back to the default key.
    const char* set = std::getenv(plugin_text::kKeySetting);
    return (set && *set) ? std::string(set) : std::string(plugin_text::kDefaultKey);
}

DllPlugin::DllPlugin(Runtime* rt, std::string path) : rt_(rt), path_(std::move(path)) {
    handle_ = openSharedObject(path_);
}

DllPlugin::~DllPlugin() {
    // A plugin that never loaded has nothing to stop or unload.
    if (!handle_) return;
    // The runtime may be going away: the plugin's stop gets no services.
    Runtime* rt = rt_;
    rt_ = nullptr;
    DoStop();
    rt_ = rt;
    closeSharedObject(handle_);
}

std::int32_t DllPlugin::call(const char* name, const std::vector<std::uint64_t>& cells) {
    void* fn = sharedObjectSymbol(handle_, name);
    if (!fn) return 0;
    CallbackScope scope(rt_);
    const ForeignCallResult r = callForeign(fn, cells);
    if (!r.completed) return 0;
    // Only the low 32 bits of the export's result count, read as signed, so a return of 0xFFFFFFFF
    // becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r.value));
}

bool DllPlugin::Init() {
    // Cleared first, so a failed handshake leaves every other member answering as uninitialised.
    initialised_ = false;
    const auto callback = &orbekPluginCallback;
    const std::int32_t answer = call("oBD_Initialize2", {cell(reinterpret_cast<void*>(callback))});
    if (answer == 0) return false;
    const int number = call("oBD_CmdNumber", {});
    // Must be set before ComParas, which otherwise returns the placeholder keyword without asking
    // the plugin.
    initialised_ = true;
    PluginParas paras;
    ComParas(paras);
    // The answer from oBD_Initialize2 must equal the check value of the plugin's own keyword and
    // command number under the current key. On a mismatch the plugin stays uninitialised and
    // oBD_RunInit is never called.
    if (answer != pluginCheckValue(paras.keyword, number, pluginKeyText())) {
        initialised_ = false;
        return false;
    }
    return call("oBD_RunInit", {}) != 0;
}

bool DllPlugin::DoStop() {
    if (!initialised_) return false;
    return call("oBD_Stop", {}) != 0;
}

int DllPlugin::CmdNumber() { return initialised_ ? call("oBD_CmdNumber", {}) : 0; }

float DllPlugin::Version() {
    // The export reports the version in ten-thousandths, so 12345 gives 1.2345.
    return initialised_ ? static_cast<float>(call("oBD_Version", {})) / 10000.0f : 0.0f;
}

void DllPlugin::SetCurrentForm(long long window) {
    if (initialised_)
        call("oBD_SetWindow", {cell(static_cast<std::int64_t>(window)), cell(std::int64_t{0})});
}

bool DllPlugin::Execute(std::string& parameter) {
    if (!initialised_) return false;
    // The capacity is the parameter plus its terminator, so the plugin can rewrite at most the
    // original length.
    GuardedBuffer buffer(parameter.size() + 1, parameter);
    const bool ok = call("oBD_Execute", {cell(buffer.data())}) != 0;
    // The parameter is replaced by the trimmed buffer even when the call fails.
    parameter = trim(buffer.text());
    return ok;
}

bool DllPlugin::ComParas(PluginParas& paras) {
    // Defaults are filled before the initialised check, so an uninitialised plugin still reports
    // placeholder text.
    paras.keyword = plugin_text::kUninitialisedKeyword;
    paras.comment = plugin_text::kUninitialisedComment;
    paras.defaultParameter.clear();
    paras.parameterDefinition = plugin_text::kParameterDefinition;
    paras.optionDefinition.clear();
    if (!initialised_) return false;
    // These buffers start out holding the placeholders, so a plugin that leaves them untouched
    // hands those back.
    GuardedBuffer keyword(kKeywordSize, paras.keyword);
    GuardedBuffer comment(kCommentSize, paras.comment);
    GuardedBuffer defaultParameter(kDefaultParameterSize);
    const bool ok = call("oBD_ComParas", {cell(keyword.data()), cell(comment.data()),
                                          cell(defaultParameter.data())}) != 0;
    paras.keyword = trim(keyword.text());
    paras.comment = trim(comment.text());
    paras.defaultParameter = trim(defaultParameter.text());
    return ok;
}

bool DllPlugin::namesMyGroup(std::string_view name, bool pluginGroupToo) {
    // Example: "Grp.Item" gives the head "GRP". A name without a dot never matches.
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string head = upper(name.substr(0, dot));
    if (pluginGroupToo && head == plugin_text::kPluginGroup) return true;
    return head == upper(VarCategory());
}

std::string DllPlugin::DoSubst(std::string_view subst, std::string& parameter, int noUi) {
    if (!initialised_ || !namesMyGroup(subst, true)) return {};
    // Only the text after the first dot reaches the plugin, so "PLUGIN.x.y" sends "x.y".
    const std::string item(subst.substr(subst.find('.') + 1));
    GuardedBuffer para(parameter.size() + 1, parameter);
    GuardedBuffer result(kResultSize);
    // A set noUi is passed as -1, otherwise 0.
    const std::int32_t n =
        call("oBD_GetVar", {cell(item.c_str()), cell(para.data()),
                            cell(std::int64_t{noUi != 0 ? -1 : 0}), cell(result.data())});
    // A non-negative count takes exactly that many bytes, capped at the buffer size, even past a
    // NUL. A negative count falls back to the text up to the first NUL.
    if (n >= 0) return trim(result.prefix(static_cast<std::size_t>(n)));
    return trim(result.text());
}

int DllPlugin::SetSpecialVar(std::string_view name, std::string_view value) {
    if (!initialised_ || !namesMyGroup(name, false)) return 0;
    const std::string item(name.substr(name.find('.') + 1));
    const std::string text(value);
    // Any nonzero answer is reported as 1.
    return call("oBD_SetVar", {cell(item.c_str()), cell(text.c_str())}) != 0 ? 1 : 0;
}

std::string DllPlugin::VarCategory() {
    if (!initialised_) return std::string(plugin_text::kUninitialisedGroup);
    // The category is fetched once and cached. An empty answer leaves the cache empty, so the
    // plugin is asked again next time.
    if (group_.empty()) {
        GuardedBuffer group(kGroupSize);
        call("oBD_VarCategory", {cell(group.data())});
        group_ = trim(group.text());
    }
    return group_;
}

}  // namespace orbek
