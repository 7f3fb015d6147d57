// The fixed texts of the plugin layer.
#pragma once

#include <string_view>

namespace orbek::plugin_text {

// What an uninitialised DLL plugin answers for its group, keyword and comment.
inline constexpr std::string_view kUninitialisedGroup = "PB-PI";
inline constexpr std::string_view kUninitialisedKeyword = "User-PI";
inline constexpr std::string_view kUninitialisedComment = "User-PlugIn";
// A DLL plugin's parameter definition.
inline constexpr std::string_view kParameterDefinition = "%O";

// The handshake's key text and the setting that replaces it.
inline constexpr std::string_view kDefaultKey = "ORBEK-PLUGIN-1";
inline constexpr const char* kKeySetting = "ORBEK_PLUGIN_KEY";

// File names of DLL plugins: "oBPI*.obd".
inline constexpr std::string_view kFilePrefix = "oBPI";
inline constexpr std::string_view kFileSuffix = ".obd";

// The group every DLL plugin is offered besides its own.
inline constexpr std::string_view kPluginGroup = "PLUGIN";

// The title of errors a plugin raises through the callback.
inline constexpr std::string_view kErrorTitle = "Fehler";

// The callback's commands.
inline constexpr std::string_view kRaiseError = "RAISEERROR";
inline constexpr std::string_view kInterrupt = "INTERRUPT";
inline constexpr std::string_view kSearchLabel = "SEARCHLABEL";
inline constexpr std::string_view kSubst = "SUBST";
inline constexpr std::string_view kSetVar = "SETVAR";
inline constexpr std::string_view kMultiSetVar = "MULTISETVAR";
inline constexpr std::string_view kGetColor = "GETCOLOR";
inline constexpr std::string_view kMeasureX = "MEASUREX";
inline constexpr std::string_view kMeasureY = "MEASUREY";

// Items of the PLUGIN group.
inline constexpr std::string_view kAnzahl = "ANZAHL";
inline constexpr std::string_view kName = "NAME";
inline constexpr std::string_view kBeschreibung = "BESCHREIBUNG";
inline constexpr std::string_view kNummer = "NUMMER";
inline constexpr std::string_view kDatei = "DATEI";
inline constexpr std::string_view kDatum = "DATUM";
inline constexpr std::string_view kVersion = "VERSION";
inline constexpr std::string_view kVersionL = "VERSIONL";
inline constexpr std::string_view kDa = "DA";
inline constexpr std::string_view kNoVersion = "-";

}  // namespace orbek::plugin_text
