// Scripting.Dictionary: items under unique keys, kept in the order they were added. Keys are
// compared as written (CompareMode 0) or without regard to letter case (CompareMode 1).
#include <list>
#include <unordered_map>

#include "base/number_text.h"
#include "objects/member_table.h"
#include "objects/own_classes.h"
#include "objects/value_convert.h"

namespace orbek {

namespace {

// Only these two modes are stored; letCompareMode folds every other non-negative number into text
// mode.
constexpr int kBinaryCompare = 0;
constexpr int kTextCompare = 1;

// entries keeps the order of adding, and index finds an entry from its lookup key. std::list
// iterators stay valid while other entries are inserted or erased, so index can hold them. Each
// entry has exactly one index slot, under the lookup key of its key in the current mode.
class Dictionary final : public AutomationObject {
  public:
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "Dictionary"; }

    struct Entry {
        Value key;
        Value item;
    };

    // The key as the lookup compares it: kind and value, a text upper-cased in text mode. A
    // number and the same digits as text are two keys, as they were on Windows.
    std::string lookupKey(const Value& key) const {
        // Integer and Double share the "n" prefix through formatNumber, so 1 and 1.0 are one key.
        // Booleans join the numbers as -1 and 0. An object key is its pointer, so only the same
        // object matches. Every other kind collapses into the single key "e".
        switch (key.kind()) {
            case ValueKind::Text:
                return "s" + (compareMode == kTextCompare ? upper(key.text()) : key.text());
            case ValueKind::Integer:
                return "n" + formatNumber(static_cast<double>(key.integer()));
            case ValueKind::Double:
                return "n" + formatNumber(key.number());
            case ValueKind::Boolean:
                return key.boolean() ? "n-1" : "n0";
            case ValueKind::Date:
                return "d" + formatNumber(key.date().serial);
            case ValueKind::Object:
                return "o" + std::to_string(reinterpret_cast<std::uintptr_t>(key.object().get()));
            default:
                return "e";
        }
    }

    // Gives entries.end() when the key is absent, so callers can compare against end().
    std::list<Entry>::iterator find(const Value& key) {
        const auto it = index.find(lookupKey(key));
        return it == index.end() ? entries.end() : it->second;
    }

    // insert does not check for duplicates, and emplace never replaces an existing index slot.
    // Callers therefore call find first.
    std::list<Entry>::iterator insert(const Value& key, Value item) {
        entries.push_back(Entry{key, std::move(item)});
        auto last = std::prev(entries.end());
        index.emplace(lookupKey(key), last);
        return last;
    }

    std::list<Entry> entries;
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    int compareMode = kBinaryCompare;
};

InvokeResult ok(Value v = {}) {
    InvokeResult r;
    r.value = std::move(v);
    return r;
}

// a[0] and a[1] exist because the table row asks for exactly two arguments. An existing key gives
// KeyInUse and leaves its item untouched.
InvokeResult add(Dictionary& d, Arguments& a) {
    if (d.find(a[0]) != d.entries.end()) return InvokeResult::fail(automation_error::KeyInUse);
    d.insert(a[0], a[1]);
    return ok();
}

// Reading a missing key adds it with an empty item.
InvokeResult getItem(Dictionary& d, Arguments& a) {
    // The added entry goes to the end of the order, and from then on Exists is true and Count
    // grows.
    auto it = d.find(a[0]);
    if (it == d.entries.end()) it = d.insert(a[0], Value());
    return ok(it->item);
}

// Assigning to a missing key appends it. Assigning to an existing key replaces the item in place
// and keeps its position.
InvokeResult letItem(Dictionary& d, Arguments& a) {
    auto it = d.find(a[0]);
    if (it == d.entries.end())
        d.insert(a[0], a[1]);
    else
        it->item = a[1];
    return ok();
}

// The old key must exist and the new one must be free. A new key equal to the old one under the
// current mode is found by find and gives KeyInUse. The entry keeps its list position; only its
// index slot moves.
InvokeResult letKey(Dictionary& d, Arguments& a) {
    auto it = d.find(a[0]);
    if (it == d.entries.end()) return InvokeResult::fail(automation_error::ElementNotFound);
    if (d.find(a[1]) != d.entries.end()) return InvokeResult::fail(automation_error::KeyInUse);
    d.index.erase(d.lookupKey(a[0]));
    it->key = a[1];
    d.index.emplace(d.lookupKey(a[1]), it);
    return ok();
}

// Unlike reading Item, Exists never adds the key.
InvokeResult exists(Dictionary& d, Arguments& a) { return ok(d.find(a[0]) != d.entries.end()); }

InvokeResult count(Dictionary& d, Arguments&) {
    return ok(static_cast<std::int64_t>(d.entries.size()));
}

// Keys and Items both walk entries, so their arrays line up index by index, in the order of
// adding.
InvokeResult keys(Dictionary& d, Arguments&) {
    ValueArray out;
    for (const auto& e : d.entries) out.push_back(e.key);
    return ok(Value(std::move(out)));
}

InvokeResult items(Dictionary& d, Arguments&) {
    ValueArray out;
    for (const auto& e : d.entries) out.push_back(e.item);
    return ok(Value(std::move(out)));
}

// The index slot is erased under a[0]'s lookup key, which equals the stored key's lookup key in
// the current mode, before the list node goes.
InvokeResult remove(Dictionary& d, Arguments& a) {
    auto it = d.find(a[0]);
    if (it == d.entries.end()) return InvokeResult::fail(automation_error::ElementNotFound);
    d.index.erase(d.lookupKey(a[0]));
    d.entries.erase(it);
    return ok();
}

InvokeResult removeAll(Dictionary& d, Arguments&) {
    d.entries.clear();
    d.index.clear();
    return ok();
}

InvokeResult getCompareMode(Dictionary& d, Arguments&) {
    return ok(static_cast<std::int64_t>(d.compareMode));
}

// The mode can change only while the dictionary is empty: the keys would otherwise collide.
InvokeResult letCompareMode(Dictionary& d, Arguments& a) {
    // A value that does not convert returns the conversion's own error. A negative mode, or any
    // entries at all, gives InvalidCall. For example, 2 is stored as text mode.
    std::int32_t mode = 0;
    if (const int e = toInt32(a[0], mode)) return InvokeResult::fail(e);
    if (mode < 0 || !d.entries.empty()) return InvokeResult::fail(automation_error::InvalidCall);
    d.compareMode = mode == kBinaryCompare ? kBinaryCompare : kTextCompare;
    return ok();
}

// The default member and Item use getItem both as a read and as a call, so d("k") and d.Item("k")
// behave alike. Key can only be assigned, and CompareMode can be read and assigned but not called.
const MemberTable<Dictionary> kMembers = {
    {"", getItem, getItem, letItem, letItem, 1, 1},
    {"Item", getItem, getItem, letItem, letItem, 1, 1},
    {"Add", nullptr, add, nullptr, nullptr, 2, 2},
    {"Exists", nullptr, exists, nullptr, nullptr, 1, 1},
    {"Key", nullptr, nullptr, letKey, nullptr, 1, 1},
    {"Count", count, count, nullptr, nullptr, 0, 0},
    {"Keys", nullptr, keys, nullptr, nullptr, 0, 0},
    {"Items", nullptr, items, nullptr, nullptr, 0, 0},
    {"Remove", nullptr, remove, nullptr, nullptr, 1, 1},
    {"RemoveAll", nullptr, removeAll, nullptr, nullptr, 0, 0},
    {"CompareMode", getCompareMode, nullptr, letCompareMode, nullptr, 0, 0},
};

InvokeResult Dictionary::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kMembers.invoke(*this, member, kind, args);
}

}  // namespace

// Each call gives a new, empty dictionary in binary mode.
ObjectRef createDictionary(ObjectServices&) { return std::make_shared<Dictionary>(); }

}  // namespace orbek
