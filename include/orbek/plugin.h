/* orbek DLL plugins: the exports a plugin provides and the callback it receives.
 *
 * A plugin is an ELF shared object named oBPI<anything>.obd, placed in the folder of the orbek
 * executable, in lib/orbek/plugins of the installation or in $XDG_DATA_HOME/orbek/plugins. It
 * serves one command code (57 to 90) and may answer the special variables of one group.
 *
 * All texts are cp1252, NUL-terminated. Buffers the runtime hands over have the sizes below;
 * a plugin never writes past them. Every export returns an int32_t; an export that is missing
 * counts as returning 0.
 *
 * The handshake: oBD_Initialize2 returns orbek_plugin_check_value(keyword, command number,
 * key text), where the keyword is what oBD_ComParas writes and the key text is
 * ORBEK_PLUGIN_KEY_TEXT, or the value of the environment variable ORBEK_PLUGIN_KEY when that is
 * set. A plugin whose value does not match is not loaded.
 */
#ifndef ORBEK_PLUGIN_H
#define ORBEK_PLUGIN_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#define ORBEK_PLUGIN_API_VERSION 1

#define ORBEK_PLUGIN_KEY_TEXT "ORBEK-PLUGIN-1"
#define ORBEK_PLUGIN_KEY_SETTING "ORBEK_PLUGIN_KEY"

#define ORBEK_PLUGIN_FIRST_CODE 57
#define ORBEK_PLUGIN_LAST_CODE 90

/* Buffer sizes in bytes, the terminating NUL included. */
#define ORBEK_PLUGIN_KEYWORD_SIZE 100
#define ORBEK_PLUGIN_COMMENT_SIZE 1000
#define ORBEK_PLUGIN_DEFAULT_PARAMETER_SIZE 1000
#define ORBEK_PLUGIN_GROUP_SIZE 100
#define ORBEK_PLUGIN_RESULT_SIZE 100000

/* The runtime's services. command: "SUBST", "SETVAR", "MULTISETVAR", "INTERRUPT", "RAISEERROR",
 * "SEARCHLABEL", "GETCOLOR", "MEASUREX", "MEASUREY" (letter case ignored). data/length: the
 * argument bytes; a negative length means data is NUL-terminated. flags: per command (SUBST and
 * SETVAR: bit 0 = no side effects; SETVAR: bit 1 = store the value without substitution;
 * MEASUREX/Y: the scale mode the millimetres in data are converted into, 1 twips, 3 pixels, 6
 * millimetres ...). out: the plugin's result buffer; for SUBST and MEASUREX/Y the text is copied
 * only when the capacity (length, or strlen(data) when length is negative) holds it, and the result
 * is always the length needed. Call it only from inside an export. */
typedef int32_t (*orbek_plugin_callback)(const char* command, const char* data, int32_t length,
                                         int32_t flags, char* out);

#if defined(__GNUC__)
#define ORBEK_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define ORBEK_PLUGIN_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Called first; returns the handshake value, 0 for failure. */
ORBEK_PLUGIN_EXPORT int32_t oBD_Initialize2(orbek_plugin_callback callback);
/* The command code served (57..90); 0 serves none. */
ORBEK_PLUGIN_EXPORT int32_t oBD_CmdNumber(void);
/* At every run start; non-zero = ready. */
ORBEK_PLUGIN_EXPORT int32_t oBD_RunInit(void);
/* At the program end and before unloading; non-zero = stopped. */
ORBEK_PLUGIN_EXPORT int32_t oBD_Stop(void);
/* The version times 10000 (10203 is version 1.0203). */
ORBEK_PLUGIN_EXPORT int32_t oBD_Version(void);
/* The current display window: its X11 window id or 0; drawing is 0. */
ORBEK_PLUGIN_EXPORT int32_t oBD_SetWindow(intptr_t window, intptr_t drawing);
/* Runs the command with its substituted parameter; non-zero = success. */
ORBEK_PLUGIN_EXPORT int32_t oBD_Execute(char* parameter);
/* Describes the command: keyword (the command's name), comment, default parameter. */
ORBEK_PLUGIN_EXPORT int32_t oBD_ComParas(
    char* keyword /* ORBEK_PLUGIN_KEYWORD_SIZE */, char* comment /* ORBEK_PLUGIN_COMMENT_SIZE */,
    char* defaultParameter /* ORBEK_PLUGIN_DEFAULT_PARAMETER_SIZE */);
/* The value of "[GROUP.item parameter]": item is the text after the first ".", noSideEffects is
 * -1 when nothing may change, else 0. Returns the value's length, or a negative number when the
 * value is NUL-terminated in result. */
ORBEK_PLUGIN_EXPORT int32_t oBD_GetVar(const char* item, char* parameter, int32_t noSideEffects,
                                       char* result /* ORBEK_PLUGIN_RESULT_SIZE */);
/* The assignment "GROUP.item=value"; non-zero when the plugin took it. */
ORBEK_PLUGIN_EXPORT int32_t oBD_SetVar(const char* item, const char* value);
/* The plugin's variable group, e.g. "WUERFEL". */
ORBEK_PLUGIN_EXPORT int32_t oBD_VarCategory(char* group /* ORBEK_PLUGIN_GROUP_SIZE */);

#ifdef __cplusplus
}
#endif

/* CRC-32 (zlib's: reflected, polynomial 0xEDB88320) of keyword "|" number "|" key, as a signed
 * 32-bit number: the value oBD_Initialize2 returns. */
static inline uint32_t orbek_plugin_crc32_update(uint32_t crc, const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= (unsigned char)bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

static inline int32_t orbek_plugin_check_value(const char* keyword, int32_t number,
                                               const char* key) {
    char digits[16];
    size_t n = 0;
    uint32_t v = number < 0 ? (uint32_t)0 - (uint32_t)number : (uint32_t)number;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (number < 0) digits[n++] = '-';
    uint32_t crc = 0xFFFFFFFFu;
    size_t len = 0;
    while (keyword[len]) ++len;
    crc = orbek_plugin_crc32_update(crc, keyword, len);
    crc = orbek_plugin_crc32_update(crc, "|", 1);
    while (n > 0) crc = orbek_plugin_crc32_update(crc, &digits[--n], 1);
    crc = orbek_plugin_crc32_update(crc, "|", 1);
    len = 0;
    while (key[len]) ++len;
    crc = orbek_plugin_crc32_update(crc, key, len);
    return (int32_t)(crc ^ 0xFFFFFFFFu);
}

/* The key text in force: ORBEK_PLUGIN_KEY from the environment, or the default. */
static inline const char* orbek_plugin_key(void) {
    const char* key = getenv(ORBEK_PLUGIN_KEY_SETTING);
    return (key && *key) ? key : ORBEK_PLUGIN_KEY_TEXT;
}

#endif /* ORBEK_PLUGIN_H */
