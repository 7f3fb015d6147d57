// The values and targets of lists: [Anzeige.Element(L).Anzahl], MARKIERT(n), SUCHE(m*) …, the
// assignments Anzeige.Element(L).TEXT3=…, and the lookups the list command shares with them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbek {

class Runtime;
class WindowSystem;
class ListSystem;

// The list of window `w` with id `id`: the first combo box, then the first list box, whose id
// (letter case ignored) is `id`; 0 for none or an empty id.
int findList(WindowSystem& ws, int w, std::string_view id);

// Makes the first entry that begins with `prefix` (letter case ignored) the current one; false
// when none does.
bool selectByPrefix(ListSystem& ls, int e, std::string_view prefix);

// The position (from 1) of the first entry that matches the wildcard pattern, letter case
// ignored; 0 when none does.
int searchList(const ListSystem& ls, int e, std::string_view pattern);

// The list's value without an item: the position of its current entry, 0 for none.
std::string listDefaultValue(const ListSystem& ls, int e);

// A list item (upper case: ANZAHL, ?, LISTE, MARKIERT(n), TEXT, TEXT(n), TEXTn, EXTRA(n),
// SUCHE(p), n). Nothing when the item is none of these: it is then a property.
std::optional<std::string> readListItem(Runtime& rt, const ListSystem& ls, int e,
                                        std::string_view item);

// An assignment to a list (key upper case, "" for the list itself). False when the key is no
// list target: the property setter takes it then.
bool setListTarget(Runtime& rt, ListSystem& ls, int e, std::string_view key,
                   std::string_view value);

}  // namespace orbek
