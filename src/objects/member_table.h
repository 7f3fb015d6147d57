// A class's members by name, for the own classes: one row per member with the kinds of access
// it answers and the number of arguments it takes. The table gives 438 for a name or a kind it
// does not know and 450 for arguments that do not fit, so every class fails the same way.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "objects/automation_object.h"

namespace orbek {

template <class T>
class MemberTable {
  public:
    using Handler = InvokeResult (*)(T&, Arguments&);

    struct Row {
        std::string_view name;     // "" is the default member
        Handler get = nullptr;     // property get, with minArgs … maxArgs arguments (indexes)
        Handler method = nullptr;  // method call, with minArgs … maxArgs arguments
        Handler let = nullptr;     // property let: the indexes (minArgs … maxArgs) and the value
        Handler set = nullptr;     // property set (object reference), arguments as for let
        int minArgs = 0;
        int maxArgs = 0;
    };

    MemberTable(std::initializer_list<Row> rows) : rows_(rows) {}

    InvokeResult invoke(T& self, std::string_view member, InvokeKind kind, Arguments& args) const {
        const Row* row = find(member);
        if (!row) return InvokeResult::fail(automation_error::NoSuchMember);
        Handler h = nullptr;
        int count = static_cast<int>(args.size());
        switch (kind) {
            case InvokeKind::PropertyGet:
                h = row->get;
                break;
            case InvokeKind::Method:
                h = row->method;
                break;
            case InvokeKind::PropertyLet:
                h = row->let;
                count -= 1;
                break;
            case InvokeKind::PropertySet:
                h = row->set;
                count -= 1;
                break;
        }
        if (!h) return InvokeResult::fail(automation_error::NoSuchMember);
        if (count < row->minArgs || count > row->maxArgs)
            return InvokeResult::fail(automation_error::WrongArguments);
        return h(self, args);
    }

  private:
    const Row* find(std::string_view member) const {
        for (const Row& r : rows_)
            if (r.name.size() == member.size() && equalsNoCase(r.name, member)) return &r;
        return nullptr;
    }

    std::vector<Row> rows_;
};

}  // namespace orbek
