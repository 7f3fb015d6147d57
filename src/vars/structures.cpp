// `clStruct`, its handle table and registry, and the STRUKTUR values and targets.
#include "vars/structures.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "vars/bracket_item.h"
#include "vars/evaluator.h"
#include "vars/variable_store.h"

namespace orbek {

namespace {

constexpr std::string_view kDefaultStructName = "Std_ID";

// Bytes of the binary form per number type, and of the handle that stands for a plain text.
constexpr std::size_t kInt32Size = 4;
constexpr std::size_t kInt16Size = 2;
constexpr std::size_t kHandleSize = 4;

void putLittleEndian(std::string& out, std::uint32_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t getLittleEndian(std::string_view in, std::size_t bytes) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

// The decimal text a number field holds (always written by this file); 0 when empty.
std::int64_t storedNumber(std::string_view s) {
    std::int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Splits at `sep` outside double quotes.
std::vector<std::string_view> splitOutsideQuotes(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == sep && !quoted) {
            parts.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    }
    parts.push_back(text.substr(from));
    return parts;
}

std::size_t findOutsideQuotes(std::string_view text, char c) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == c && !quoted)
            return i;
    }
    return std::string_view::npos;
}

}  // namespace

// StructHandleTable ---------------------------------------------------------------------------

std::uint32_t StructHandleTable::acquire(clStruct* owner, std::size_t field) {
    // Numbers are not reused at once, so that a stale handle kept by a DLL finds nothing.
    while (next_ == 0 || entries_.count(next_)) ++next_;
    const std::uint32_t h = next_++;
    entries_[h] = Entry{owner, field};
    return h;
}

void StructHandleTable::release(std::uint32_t handle) { entries_.erase(handle); }

std::string* StructHandleTable::resolve(std::uint32_t handle) const {
    const auto it = entries_.find(handle);
    return it == entries_.end() ? nullptr : it->second.owner->fieldText(it->second.field);
}

void StructHandleTable::clear() {
    entries_.clear();
    next_ = 1;
}

// clStruct ------------------------------------------------------------------------------------

clStruct::~clStruct() { releaseHandles(); }

void clStruct::releaseHandles() {
    if (!handles_) return;
    for (StructField& f : fields_)
        if (f.handle) handles_->release(f.handle);
}

FieldType clStruct::typeOf(const StructField& f) {
    const char t = f.name.empty() ? '\0' : f.name.back();
    if (t == '&') return FieldType::Int32;
    if (t == '%') return FieldType::Int16;
    if (t == '!') return FieldType::Byte;
    return storedNumber(f.length) > 0 ? FieldType::FixedText : FieldType::Text;
}

StructField* clStruct::find(std::string_view name) {
    for (StructField& f : fields_)
        if (equalsNoCase(f.name, name)) return &f;
    return nullptr;
}

const StructField* clStruct::find(std::string_view name) const {
    for (const StructField& f : fields_)
        if (equalsNoCase(f.name, name)) return &f;
    return nullptr;
}

bool clStruct::convert(const StructField& f, std::string_view value, std::string& out) {
    const FieldType type = typeOf(f);
    if (type == FieldType::FixedText) {
        out.assign(value.substr(0, static_cast<std::size_t>(storedNumber(f.length))));
        return true;
    }
    if (type == FieldType::Text) {
        out.assign(value);
        return true;
    }
    double d = 0;
    if (!readLocaleNumber(value, d) || !std::isfinite(d)) return false;
    double whole = 0;
    double low = 0, high = 0;
    switch (type) {
        case FieldType::Int32:
            whole = roundHalfEven(d);
            low = std::numeric_limits<std::int32_t>::min();
            high = std::numeric_limits<std::int32_t>::max();
            break;
        case FieldType::Int16:
            whole = std::floor(d);
            low = std::numeric_limits<std::int16_t>::min();
            high = std::numeric_limits<std::int16_t>::max();
            break;
        default:
            whole = roundHalfEven(d);
            low = 0;
            high = 255;
            break;
    }
    // A value the field cannot hold is a failed conversion: the field keeps its value.
    if (whole < low || whole > high) return false;
    out = std::to_string(static_cast<std::int64_t>(whole));
    return true;
}

void clStruct::SetDefinition(std::string_view list, const Evaluate& evaluate) {
    releaseHandles();
    fields_.clear();
    for (std::string_view piece : splitOutsideQuotes(list, ';')) {
        if (fields_.size() >= kMaxFields) break;
        std::string def(piece);
        Unquote(def);
        std::string head = def, initial;
        bool hasInitial = false;
        if (const std::size_t eq = findOutsideQuotes(def, '='); eq != std::string::npos) {
            head = def.substr(0, eq);
            initial = def.substr(eq + 1);
            Unquote(initial);
            hasInitial = true;
        }
        std::int32_t length = 0;
        const std::size_t open = head.find('(');
        const std::size_t close = head.rfind(')');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            const std::string expr = head.substr(open + 1, close - open - 1);
            length = toInt32HalfEven(evaluate ? evaluate(expr) : ReadNumber(expr));
            head.erase(open, close - open + 1);
        }
        if (length < 0) length = 0;
        if (length > kMaxFixedLength) length = kMaxFixedLength;
        StructField f;
        f.name = trim(head);
        // An empty piece (a ";" at the end) is no field: it would add a handle to the binary
        // form that no DLL expects.
        if (f.name.empty()) continue;
        f.length = std::to_string(length);
        fields_.push_back(std::move(f));
        StructField& added = fields_.back();
        if (typeOf(added) == FieldType::Text && handles_)
            added.handle = handles_->acquire(this, fields_.size() - 1);
        if (hasInitial) {
            std::string converted;
            if (convert(added, initial, converted)) added.value = std::move(converted);
        }
    }
}

void clStruct::SetValue(std::string_view name, std::string_view value) {
    StructField* f = find(name);
    if (!f) return;
    std::string converted;
    if (convert(*f, value, converted)) f->value = std::move(converted);
}

std::string clStruct::GetValue(std::string_view name) const {
    const StructField* f = find(name);
    if (!f) return {};
    return f->value.substr(0, f->value.find('\0'));
}

std::string clStruct::Binary() const {
    std::string out;
    for (const StructField& f : fields_) {
        switch (typeOf(f)) {
            case FieldType::Int32:
                putLittleEndian(out, static_cast<std::uint32_t>(storedNumber(f.value)), kInt32Size);
                break;
            case FieldType::Int16:
                putLittleEndian(out, static_cast<std::uint32_t>(storedNumber(f.value)), kInt16Size);
                break;
            case FieldType::Byte:
                putLittleEndian(out, static_cast<std::uint32_t>(storedNumber(f.value)), 1);
                break;
            case FieldType::FixedText: {
                const auto n = static_cast<std::size_t>(storedNumber(f.length));
                const std::string_view v = std::string_view(f.value).substr(0, n);
                out += v;
                out.append(n - v.size(), '\0');
                break;
            }
            case FieldType::Text:
                putLittleEndian(out, f.handle, kHandleSize);
                break;
        }
    }
    return out;
}

void clStruct::setBinary(std::string_view in) {
    std::size_t pos = 0;
    for (StructField& f : fields_) {
        const std::size_t left = in.size() - pos;
        switch (typeOf(f)) {
            case FieldType::Int32:
                if (left < kInt32Size) return;
                f.value = std::to_string(
                    static_cast<std::int32_t>(getLittleEndian(in.substr(pos), kInt32Size)));
                pos += kInt32Size;
                break;
            case FieldType::Int16:
                if (left < kInt16Size) return;
                f.value = std::to_string(
                    static_cast<std::int16_t>(getLittleEndian(in.substr(pos), kInt16Size)));
                pos += kInt16Size;
                break;
            case FieldType::Byte:
                if (left < 1) return;
                f.value = std::to_string(static_cast<unsigned char>(in[pos]));
                pos += 1;
                break;
            case FieldType::FixedText: {
                if (left == 0) return;
                const auto n = std::min(left, static_cast<std::size_t>(storedNumber(f.length)));
                f.value.assign(in.substr(pos, n));
                pos += n;
                break;
            }
            case FieldType::Text:
                // The handle is ours; the text stays what it is.
                pos += std::min(left, kHandleSize);
                break;
        }
    }
}

// StructRegistry ------------------------------------------------------------------------------

namespace {
std::string structKey(std::string_view name) {
    return upper(name.empty() ? kDefaultStructName : name);
}
}  // namespace

std::shared_ptr<clStruct> StructRegistry::find(std::string_view name) const {
    const auto it = structs_.find(structKey(name));
    return it == structs_.end() ? nullptr : it->second;
}

std::shared_ptr<clStruct> StructRegistry::obtain(std::string_view name) {
    auto& slot = structs_[structKey(name)];
    if (!slot) slot = std::make_shared<clStruct>(&handles_);
    return slot;
}

void StructRegistry::clear() {
    structs_.clear();
    handles_.clear();
}

// STRUKTUR values and targets -----------------------------------------------------------------

namespace {

constexpr std::string_view kItemData = "_DATEN";
constexpr Cp1252Literal kItemLength{"_LÄNGE"};
constexpr std::string_view kItemDefinition = "_AUFBAU";

std::string structValue(Runtime& rt, const Bracket& br) {
    const std::shared_ptr<clStruct> s = rt.textTools.structures.find(br.index);
    if (!s) return {};
    const std::string_view item = splitItem(br.item).word;
    if (item.empty() || item[0] != '_') return s->GetValue(item);
    if (item == kItemData) return br.mode == 0 ? s->Binary() : std::string();
    if (item == kItemLength.view()) return std::to_string(s->Binary().size());
    return {};
}

bool setStruct(Runtime& rt, const Target& t) {
    const std::string_view item = t.item;
    const bool isField = item.empty() || item[0] != '_';
    if (!isField && item != kItemDefinition && item != kItemData) return true;
    const std::shared_ptr<clStruct> s = rt.textTools.structures.obtain(t.index);
    if (isField)
        s->SetValue(item, t.value);
    else if (item == kItemDefinition)
        s->SetDefinition(t.value, [&rt](std::string_view e) { return Rechne(rt, e); });
    else
        s->setBinary(t.value);
    return true;
}

}  // namespace

void registerStructureNames(SpecialRegistry& r) {
    r.addGroup("STRUKTUR", structValue);
    r.addTargetGroup("STRUKTUR", setStruct);
}

}  // namespace orbek
