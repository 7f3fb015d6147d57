// Event names in lookup order: window forms, element and list forms, key and menu names.
#include "ui/event_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbek {
namespace {

using N = std::vector<std::string>;

// Each case pairs what a generator returned with the names expected. For a named window every form
// appears once with "(Haupt)" and then once without it, while an empty window name gives only the
// plain form. Element names run from "_Element_OK" over "_Element(OK)" to the generic "_Element".
// A false fifth argument drops the generic form, and a true fourth argument puts the "Liste" forms
// before the element forms.
TEST(EventNames, LookupOrder) {
    struct Case {
        const char* what;
        N got;
        N want;
    };
    const Case cases[] = {
        {"named window",
         windowEventNames("Haupt", "Klick"),
         {"Anzeige(Haupt)_Klick", "Anzeige_Klick"}},
        {"unnamed window", windowEventNames("", "Klick"), {"Anzeige_Klick"}},
        {"element of a named window",
         elementEventNames("Haupt", "OK", "_Klick", false),
         {"Anzeige(Haupt)_Element_OK_Klick", "Anzeige_Element_OK_Klick",
          "Anzeige(Haupt)_Element(OK)_Klick", "Anzeige_Element(OK)_Klick",
          "Anzeige(Haupt)_Element_Klick", "Anzeige_Element_Klick"}},
        {"element, retried without suffix",
         elementEventNames("", "OK", "", false),
         {"Anzeige_Element_OK", "Anzeige_Element(OK)", "Anzeige_Element"}},
        {"element without the generic form",
         elementEventNames("", "OK", "_Klick", false, false),
         {"Anzeige_Element_OK_Klick", "Anzeige_Element(OK)_Klick"}},
        {"list names before element names",
         elementEventNames("", "L1", "_DoppelKlick", true),
         {"Anzeige_Liste_L1_DoppelKlick", "Anzeige_Liste(L1)_DoppelKlick",
          "Anzeige_Liste_DoppelKlick", "Anzeige_Element_L1_DoppelKlick",
          "Anzeige_Element(L1)_DoppelKlick", "Anzeige_Element_DoppelKlick"}},
        {"numbered key first",
         keyEventNames("Haupt", "Taste_Unten", 13),
         {"Anzeige(Haupt)_Taste_Unten_13", "Anzeige_Taste_Unten_13", "Anzeige(Haupt)_Taste_Unten",
          "Anzeige_Taste_Unten"}},
        {"menu item",
         menuEventNames("", "Datei"),
         {"Anzeige_Men\xFC_Datei_Klick", "Anzeige_Men\xFC_Datei", "Anzeige_Men\xFC"}},
    };
    // The case's `what` text is streamed into the failure message, so a mismatch names its case.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// The expected spellings are written as hex escapes, so the comparison is byte for byte and does
// not depend on the encoding of this source file.
TEST(EventNames, GermanSpellingsAreCp1252) {
    EXPECT_EQ(eventname::Veraendert, "_Ver\xE4ndert");
    // The literal is split after "\xDF" because a hex escape would otherwise go on to swallow the
    // following "e", which is itself a hex digit.
    EXPECT_EQ(eventname::WinGroesse,
              "Gr\xF6\xDF"
              "e");
    // Split for the same reason: "\xDF" followed directly by "en" would be read as one longer
    // escape.
    EXPECT_EQ(eventname::WinSchliessen,
              "Schlie\xDF"
              "en");
}

}  // namespace
}  // namespace orbek
