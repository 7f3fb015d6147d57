// `clStack`, the stack registry, and the STAPEL values and targets that reach them.
#include "vars/stacks.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "base/cp1252.h"
#include "base/locale_profile.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/runtime.h"
#include "vars/bracket_item.h"
#include "vars/evaluator.h"
#include "vars/text_pattern.h"
#include "vars/text_sort.h"

namespace orbek {

namespace {

constexpr std::string_view kDefaultStackName = "Std_ID";
constexpr std::string_view kEventPrefixOpen = "Stapel(";
constexpr std::string_view kEventPrefixClose = ")_";
constexpr std::string_view kEventRead = "Gelesen";
constexpr Cp1252Literal kEventChanged{"Verändert"};
constexpr std::string_view kEventError = "Fehler";

constexpr std::string_view kCrLf = "\r\n";

}  // namespace

// clStack -------------------------------------------------------------------------------------

void clStack::setID(std::string_view id, bool eventsWanted) {
    id_ = std::string(id);
    prefix_ = std::string(kEventPrefixOpen) + id_ + std::string(kEventPrefixClose);
    eventsWanted_ = eventsWanted;
}

void clStack::fire(StackEvent e) {
    if (!eventsWanted_ || !sink_) return;
    std::string label = prefix_;
    switch (e) {
        case StackEvent::Read:
            label += kEventRead;
            break;
        case StackEvent::Changed:
            label += kEventChanged.view();
            break;
        case StackEvent::Error:
            label += kEventError;
            break;
    }
    // A copy: the routine may give this stack a new sink while it runs.
    const EventSink sink = sink_;
    sink(label);
}

void clStack::raise(std::int32_t code) {
    lastError_ = code;
    fire(StackEvent::Error);
}

void clStack::applyLimit() {
    if (maxItems_ <= 0 || Count() < maxItems_) return;
    // The item that would be taken last goes: the newest of a queue, the oldest of a stack.
    while (Count() > maxItems_) {
        if (FiFoMode)
            items_.pop_back();
        else
            items_.pop_front();
    }
    raise(stackerror::Full);
}

std::int32_t clStack::Push(std::string_view value) {
    items_.emplace_back(value);
    applyLimit();
    const std::int32_t n = Count();
    fire(StackEvent::Changed);
    return n;
}

std::string clStack::Pop() {
    if (items_.empty()) {
        raise(stackerror::Empty);
        return {};
    }
    std::string v;
    if (FiFoMode) {
        v = std::move(items_.front());
        items_.pop_front();
    } else {
        v = std::move(items_.back());
        items_.pop_back();
    }
    fire(StackEvent::Changed);
    return v;
}

std::string clStack::Peek() {
    if (items_.empty()) {
        raise(stackerror::Empty);
        return {};
    }
    std::string v = FiFoMode ? items_.front() : items_.back();
    fire(StackEvent::Read);
    return v;
}

std::string clStack::Pick(std::int32_t mode, const NumberOf& numberOf) {
    if (items_.empty()) {
        raise(stackerror::Empty);
        return {};
    }
    if (mode < 1 || mode > 6) {
        raise(stackerror::Invalid);
        return {};
    }
    // The first item wins among equals: only a strictly better item replaces the best so far.
    std::size_t best = 0;
    double bestNumber = 0;
    if (mode <= 2) bestNumber = numberOf ? numberOf(items_[0]) : ReadNumber(items_[0]);
    for (std::size_t i = 1; i < items_.size(); ++i) {
        const std::string& s = items_[i];
        const std::string& b = items_[best];
        bool better = false;
        switch (mode) {
            case 1:
            case 2: {
                const double n = numberOf ? numberOf(s) : ReadNumber(s);
                better = mode == 1 ? n < bestNumber : n > bestNumber;
                if (better) bestNumber = n;
                break;
            }
            case 3:
                better = s < b;
                break;
            case 4:
                better = s > b;
                break;
            case 5:
                better = s.size() < b.size();
                break;
            case 6:
                better = s.size() > b.size();
                break;
        }
        if (better) best = i;
    }
    return Remove(static_cast<std::int32_t>(best + 1));
}

std::int32_t clStack::Clear() {
    const std::int32_t n = Count();
    items_.clear();
    fire(StackEvent::Changed);
    return n;
}

std::string clStack::Item(std::int32_t position) {
    if (!validPosition(position)) {
        raise(stackerror::Invalid);
        return {};
    }
    std::string v = items_[static_cast<std::size_t>(position - 1)];
    fire(StackEvent::Read);
    return v;
}

void clStack::setItem(std::int32_t position, std::string_view value) {
    if (!validPosition(position)) {
        raise(stackerror::Invalid);
        return;
    }
    items_[static_cast<std::size_t>(position - 1)] = std::string(value);
    fire(StackEvent::Changed);
}

void clStack::setMaxItems(std::int32_t limit) {
    maxItems_ = limit < 0 ? 0 : limit;
    applyLimit();
}

std::string clStack::Remove(std::int32_t position) {
    if (!validPosition(position)) {
        raise(stackerror::Invalid);
        return {};
    }
    const auto at = items_.begin() + (position - 1);
    std::string v = std::move(*at);
    items_.erase(at);
    fire(StackEvent::Changed);
    return v;
}

void clStack::Insert(std::string_view value, std::int32_t position) {
    if (position == 0 || position > Count()) {
        raise(stackerror::Invalid);
        return;
    }
    if (position > 0) {
        items_.insert(items_.begin() + position, std::string(value));
    } else if (items_.empty() && position == -1) {
        items_.emplace_back(value);
    } else if (static_cast<std::int64_t>(position) >= -static_cast<std::int64_t>(Count())) {
        items_.insert(items_.begin() + (-static_cast<std::int64_t>(position) - 1),
                      std::string(value));
    }
    fire(StackEvent::Changed);
}

std::string clStack::List(std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += separator;
        out += items_[i];
    }
    fire(StackEvent::Read);
    return out;
}

void clStack::setList(std::string_view separator, std::string_view list) {
    Clear();
    Append(separator, list);
}

void clStack::Append(std::string_view separator, std::string_view list) {
    // An empty list adds nothing (rather than one empty item).
    if (!list.empty()) {
        for (auto& piece : splitText(list, separator, false)) items_.push_back(std::move(piece));
    }
    applyLimit();
    fire(StackEvent::Changed);
}

std::int32_t clStack::Sort(std::int32_t mode) {
    if (mode < -2 || mode > 2) return 0;
    std::vector<std::string> v(std::make_move_iterator(items_.begin()),
                               std::make_move_iterator(items_.end()));
    if (mode == 0) {
        std::mt19937 gen(static_cast<std::uint32_t>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
        for (std::size_t k = 0; k + 1 < v.size(); ++k) {
            std::uniform_int_distribution<std::size_t> pick(k, v.size() - 1);
            std::swap(v[k], v[pick(gen)]);
        }
    } else {
        if (mode == 1 || mode == -1)
            sortByCodes(v);
        else
            sortByNumber(v);
        if (mode < 0) std::reverse(v.begin(), v.end());
    }
    items_.assign(std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
    fire(StackEvent::Changed);
    return 0;
}

std::int32_t clStack::Search(std::string_view pattern) const {
    const TextPattern p(upper(pattern));
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (p.matches(upper(items_[i]))) return static_cast<std::int32_t>(i + 1);
    return 0;
}

// StackRegistry -------------------------------------------------------------------------------

std::string StackRegistry::idOf(std::string_view name) {
    return name.empty() ? std::string(kDefaultStackName) : std::string(name);
}

std::shared_ptr<clStack> StackRegistry::find(std::string_view name) const {
    const auto it = stacks_.find(upper(idOf(name)));
    return it == stacks_.end() ? nullptr : it->second;
}

std::shared_ptr<clStack> StackRegistry::obtain(std::string_view name, bool& created) {
    auto& slot = stacks_[upper(idOf(name))];
    created = !slot;
    if (created) slot = std::make_shared<clStack>();
    return slot;
}

// STAPEL values and targets -------------------------------------------------------------------

namespace {

constexpr Cp1252Literal kItemDelete{"LÖSCHEN"};
constexpr Cp1252Literal kItemInsert{"EINFÜGEN"};
constexpr Cp1252Literal kItemAppend{"ANHÄNGEN"};

std::int32_t wholeNumber(Runtime& rt, std::string_view text) {
    return toInt32HalfEven(Rechne(rt, text));
}

std::string separatorOr(std::string_view sep) {
    return sep.empty() ? std::string(kCrLf) : std::string(sep);
}

// The stack a write reaches, made on its first write. Its ID and event wish are fixed then: the
// labels of a script do not change while it runs.
std::shared_ptr<clStack> stackForWrite(Runtime& rt, std::string_view name) {
    bool created = false;
    auto s = rt.textTools.stacks.obtain(name, created);
    if (created) {
        s->setID(StackRegistry::idOf(name), false);
        const bool wanted = SucheLabel(rt, s->eventPrefix() + "*") >= 0;
        s->setID(StackRegistry::idOf(name), wanted);
        Runtime* r = &rt;
        s->setEventSink([r](const std::string& label) {
            // The event runs at once, also while other events are held back.
            const bool blocked = r->EventsBlocked;
            r->EventsBlocked = false;
            Interrupt(*r, label, interruptmode::Now);
            r->EventsBlocked = blocked;
        });
    }
    return s;
}

std::string stackValue(Runtime& rt, const Bracket& br) {
    const std::shared_ptr<clStack> s = rt.textTools.stacks.find(br.index);
    if (!s) return {};
    const ItemParts item = splitItem(br.item);
    const ItemParts own = splitItem(ownCaseItem(br));
    const std::string_view w = item.word;
    auto number = [&rt](std::string_view t) { return Rechne(rt, t); };
    if (w == "TYP") {
        const LocaleProfile& loc = currentLocale();
        return std::string(s->FiFoMode ? loc.trueText : loc.falseText);
    }
    if (w == "ANZAHL") return std::to_string(s->Count());
    if (w == "ABNEHMEN") return s->Pop();
    if (w == "HERAUSNEHMEN") return s->Pick(wholeNumber(rt, item.argument), number);
    if (w == "ABLESEN") return s->Peek();
    if (w == "MAXIMALANZAHL") return std::to_string(s->MaxItems());
    if (w == "LETZTERFEHLER") return std::to_string(s->LastError());
    if (w == "SUCHEN") return std::to_string(s->Search(own.argument));
    if (w == kItemDelete.view()) {
        if (item.hasArgument) return s->Remove(wholeNumber(rt, item.argument));
        return std::to_string(s->Clear());
    }
    if (w == "WERT") return s->Item(wholeNumber(rt, item.argument));
    if (w == "LISTE") return s->List(separatorOr(own.argument));
    return {};
}

bool setStack(Runtime& rt, const Target& t) {
    const ItemParts item = splitItem(t.item);
    const ItemParts own = splitItem(ownCaseItem(t));
    const std::string_view w = item.word;
    const std::string_view v = t.value;
    const bool known = w == "TYP" || w == kItemDelete.view() || w == "MAXIMALANZAHL" ||
                       w == "AUFLEGEN" || w == kItemInsert.view() || w == "SORTIEREN" ||
                       w == "WERT" || w == "LISTE" || w == kItemAppend.view();
    if (!known) return true;  // other items of the group are swallowed without effect
    const std::shared_ptr<clStack> s = stackForWrite(rt, t.index);
    if (w == "TYP") {
        s->FiFoMode = Rechne(rt, v) != 0.0;
    } else if (w == kItemDelete.view()) {
        if (item.hasArgument)
            s->Remove(wholeNumber(rt, item.argument));
        else
            s->Clear();
    } else if (w == "MAXIMALANZAHL") {
        s->setMaxItems(wholeNumber(rt, v));
    } else if (w == "AUFLEGEN") {
        s->Push(v);
    } else if (w == kItemInsert.view()) {
        s->Insert(v, wholeNumber(rt, item.argument));
    } else if (w == "SORTIEREN") {
        s->Sort(wholeNumber(rt, v));
    } else if (w == "WERT") {
        s->setItem(wholeNumber(rt, item.argument), v);
    } else if (w == "LISTE") {
        s->setList(separatorOr(own.argument), v);
    } else {
        s->Append(separatorOr(own.argument), v);
    }
    return true;
}

}  // namespace

void registerStackNames(SpecialRegistry& r) {
    // Reading a stack may take items from it: nothing is read in the preview mode.
    r.addGroup("STAPEL", stackValue, false);
    r.addTargetGroup("STAPEL", setStack);
}

}  // namespace orbek
