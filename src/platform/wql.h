// The query language of the management classes: SELECT properties FROM class, with an optional
// WHERE of comparisons (= <> != < > <= >=, LIKE, IS [NOT] NULL) joined by AND, OR and NOT.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wmi_types.h"

namespace orbek {

struct WqlCondition;

struct WqlQuery {
    std::vector<std::string> properties;  // empty: "*"
    std::string className;
    std::shared_ptr<const WqlCondition> where;  // nullptr: every instance
};

// Parses a query; false for anything malformed (the caller then has no results). Keywords and
// names are matched without regard to letter case.
bool parseWql(std::string_view text, WqlQuery& query);

// Whether an instance of `cls` meets the query's condition. A name that is not a property of
// the class makes the condition false.
bool wqlMatches(const WqlQuery& query, const WmiClass& cls, const WmiRow& row);

// A LIKE pattern: % any run, _ one character, [abc] [a-z] [^x] a set; letter case ignored.
bool wqlLike(std::string_view text, std::string_view pattern);

}  // namespace orbek
